#pragma once
// The program's toolbars: the commands of their buttons in order, 0 for a separator.
#include <vector>

#include "platform/win/WinTypes.h"

// The main window's toolbar.
constexpr UINT kMainToolBar = 113;
// Where the "Ruler units" list goes on the main toolbar.
constexpr UINT kCmdRulerUnitsPlace = 32864;
// The navigator's toolbar, with the places of its time display and of the gap before it.
constexpr UINT kNavigatorToolBar = 186;
constexpr UINT kCmdTimeDisplayPlace = 32867;
constexpr UINT kCmdTimeDisplayGap = 32868;

// The buttons of toolbar `id`; FALSE and no buttons for a number the program has no
// toolbar of.
BOOL LoadToolBar(UINT id, std::vector<UINT>& buttons);
