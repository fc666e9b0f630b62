/*
 * Cuts a path at its last separator and last dot, and joins such parts again with the punctuation
 * they lack.
 */
#include "platform/win/SplitPath.h"

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}

PathParts SplitPath(const CString& path)
{
    PathParts parts;
    size_t start = 0;
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        start = 2;
    }
    // Ends one past the last separator: "C:/a/b.txt" gives drive "C:", dir "/a/", fname "b" and
    // ext ".txt".
    size_t nameStart = start;
    for (size_t i = start; i < path.size(); ++i)
        if (IsSeparator(path[i])) nameStart = i + 1;
    parts.dir = path.substr(start, nameStart - start);
    CString name = path.substr(nameStart);
    // Searched in the name alone, so a dot in a folder starts no extension; ".profile" gives an
    // empty fname.
    size_t dot = name.rfind('.');
    if (dot == CString::npos) {
        parts.fname = name;
    } else {
        parts.fname = name.substr(0, dot);
        parts.ext = name.substr(dot);
    }
    return parts;
}

CString MakePath(const CString& drive, const CString& dir, const CString& fname, const CString& ext)
{
    CString path = drive;
    if (!drive.empty() && drive.back() != ':') path += ':';
    path += dir;
    if (!dir.empty() && !IsSeparator(dir.back())) path += '/';
    path += fname;
    if (!ext.empty() && ext.front() != '.') path += '.';
    path += ext;
    return path;
}
