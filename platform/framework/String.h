#pragma once
// The program's text type: 8-bit strings, UTF-8 bytes kept as they are.
#include <string>

using CString = std::string;

// ASCII-only case folding, as every comparison "without regard to case" does.
CString AsciiLower(CString s);
CString AsciiUpper(CString s);
int CompareNoCase(const CString& a, const CString& b);
// printf-style formatting into a CString.
CString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
