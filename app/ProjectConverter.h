#pragma once
// Projects of an older format: the header test and the outside project converter,
// a library in the program folder whose export "Convert" rewrites the file at the
// path it is given in the current format.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

constexpr char kReformixLibrary[] = "libReformix.so";
// The converter's buffer: longer paths are never handed to it.
constexpr size_t kConverterPathSize = 256;

enum class ProjectHeader { Current, Old, Unreadable };

// Reads the file's first string; `error` says why a file is unreadable.
ProjectHeader TestProjectHeader(const CString& path, CString& error);
// Has the converter rewrite `path`; FALSE when there is no converter, no "Convert"
// export, or the path does not fit its buffer (nothing is converted then).
BOOL ConvertProject(const CString& programFolder, const CString& path);
