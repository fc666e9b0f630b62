#pragma once
// The program's string table, keyed by string number.
#include <vector>

#include "platform/win/WinTypes.h"
#include "platform/framework/String.h"

// The text of string `id`, or an empty text when the table has none.
CString LoadString(UINT id);
// True when the table has string `id`.
bool HasString(UINT id);
// Every id of the table in table order, duplicates included (for checking the table).
std::vector<UINT> StringTableIds();
