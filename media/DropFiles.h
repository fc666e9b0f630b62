#pragma once
// The dropped-files block handed over in drag and drop.
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/GlobalMemory.h"

// A movable block holding a DROPFILES header (list at offset 20, drop point (0, 0),
// not in the non-client area, 8-bit names) and each name followed by its NUL, then
// one more NUL. Empty names are left out: one would end the list early. Null when
// the block cannot be had. The handle is unlocked; the receiver owns it.
HGLOBAL MakeDropFiles(const std::vector<CString>& names);
