#pragma once
// The system's temporary-file-name service.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Builds folder + the first three characters of `prefix` + `unique` in upper-case
// hexadecimal + ".tmp" into `name` (a '/' is put after a folder that lacks one).
// With `unique` non-zero only the name is built and nothing is created; the
// number is returned. With `unique` 0 the numbers from `firstTry` on (counting in
// 16 bits, 0 left out) are tried until a file can be created that did not exist
// (mode 0600), so the name is the caller's alone; the number used is returned.
// 0 when the folder cannot take a new file or every number is taken; `name` is
// then unchanged.
UINT GetTempFileName(const CString& folder, const CString& prefix, UINT unique, CString& name, UINT firstTry = 0);
