#pragma once
// Cutting and composing file paths.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// The file name with its extension, without drive and folder.
CString GetFileNameExt(const CString& path);
// The drive and folder of the path, ending in its separator; empty for a bare name.
CString GetFileFolder(const CString& path);
// The path itself when it has at most `maxChars` characters, else its start, "..."
// and its extension (without the dot), `maxChars` long in all. A path whose
// extension leaves no room for a start is kept whole.
CString ShortenPath(const CString& path, int maxChars);
// Removes `prefix` from the front of `path` when the path begins with it (exact,
// case-sensitive comparison).
void StripPathPrefix(const CString& prefix, CString& path);
// TRUE for a path from the root ('/'), one with a drive colon anywhere, and a network
// path (two backslashes or two slashes first).
BOOL IsFullPath(const CString& path);
