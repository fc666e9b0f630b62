#pragma once
// The program's menus, by menu number.
#include "platform/framework/Menu.h"
#include "platform/win/WinTypes.h"

// The main menu while a project is open.
constexpr UINT kMainMenu = 113;
// The context menus: the strips, the marks of the tuning dialogs, the bin and
// the floating windows.
constexpr UINT kContextMenus = 132;
// The marks menu of a clip on the strips.
constexpr UINT kClipMarksMenu = 230;

// A fresh copy of menu `id`; FALSE and an empty menu for a number the program has
// no menu of.
BOOL LoadMenu(UINT id, CMenu& menu);

// The text of `command` in popup `popup` of menu `id`, accelerator text included;
// empty when it is not there.
CString GetCommandText(UINT id, int popup, UINT command);
