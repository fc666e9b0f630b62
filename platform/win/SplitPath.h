#pragma once
// Splitting a file name into its parts and joining them again. '/' is the
// separator; '\\' is accepted as one too when splitting, for paths from old files.
#include "platform/framework/String.h"

struct PathParts {
    CString drive;  // "C:" when the path starts with a letter and ':', else empty
    CString dir;    // the folder, with its trailing separator
    CString fname;  // the file title, without extension
    CString ext;    // from the last dot of the file name, the dot included
};

PathParts SplitPath(const CString& path);
// drive + dir + fname + ext, adding the ':' after a drive, the separator after a
// folder and the dot before an extension when they are missing.
CString MakePath(const CString& drive, const CString& dir, const CString& fname, const CString& ext);
inline CString MakePath(const PathParts& parts) { return MakePath(parts.drive, parts.dir, parts.fname, parts.ext); }
