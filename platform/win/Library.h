#pragma once
// Shared libraries loaded at run time: by absolute path only (no search path is
// consulted), all symbols resolved at load, the library's symbols kept to itself.
// Libraries are never unloaded.
#include "platform/framework/String.h"

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
using FARPROC = void (*)();

// The loaded library, or null with the reason in `error` (when given). A path that
// does not start with '/' is refused.
HMODULE LoadLibrary(const CString& path, CString* error = nullptr);
// The address of export `name`, or null when the library has none (or no library).
FARPROC GetProcAddress(HMODULE module, const char* name);
