#pragma once
// Help for the note-paper tool: the help files beside the host program, the language of the
// plug-in's resources, and the request to the help viewer.
#include "lib/Zuapi/ZuapiPlugin.h"
#include "platform/framework/String.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_WM_HELP = 0x000C;

// The host's folder plus "Qvcnt.HLP" (context help) or "KELO.HLP" (the manual); false when
// the host has no main window.
bool GetContextHelpPath(CString& path, QVPTOOL tool);
bool GetManualHelpPath(QVPTOOL tool, CString& path);

// The language of the resources: forced by "ZULANGSP.INI" in the host's folder (section
// "FORCELANGUAGE", keys LANGUAGE and SUBLANGUAGE), else the system's. Computed once.
WORD GetResourceLanguage();
// Computed from the two values as read (0xFFFF: not set) and the system's language.
WORD ResourceLanguageFrom(int language, int subLanguage, WORD systemLanguage);

// Shows help; false when no help viewer is available, as on this platform.
bool ShowToolHelp(void* owner, const CString& file, UINT command, const void* data);
