#pragma once
// Lists of files as text/uri-list: one file: URL a line.
#include <vector>

#include "platform/framework/String.h"

// file: URLs of `paths` (absolute local paths), each line ending in CR LF; bytes
// other than letters, digits, "-._~/" are percent-escaped.
CString MakeFileUriList(const std::vector<CString>& paths);
// The absolute local paths named by the file: URLs of `text`, in order. Comments,
// other schemes, other hosts than none or "localhost", relative names, bad escapes,
// raw control bytes and names with a NUL byte are left out.
std::vector<CString> ParseFileUriList(const CString& text);
