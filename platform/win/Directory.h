#pragma once
// Making folders.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Creates the folder `path` (its parent must exist), open to its owner only (mode 0700).
// FALSE when it was not made, also when it already exists.
BOOL CreateDirectory(const CString& path);
