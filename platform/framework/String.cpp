/*
 * Gives ASCII case folding, case-blind comparison and printf-style formatting for the text type;
 * bytes outside A-Z and a-z pass through unchanged.
 */
#include "platform/framework/String.h"

#include <cstdarg>
#include <cstdio>

CString AsciiLower(CString s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

CString AsciiUpper(CString s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

int CompareNoCase(const CString& a, const CString& b)
{
    CString la = AsciiLower(a), lb = AsciiLower(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

CString FormatString(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    CString out;
    if (n > 0) {
        // vsnprintf also writes a closing NUL, so the buffer is one byte longer than the text and
        // is then cut back.
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, ap);
        out.resize(size_t(n));
    }
    va_end(ap);
    return out;
}
