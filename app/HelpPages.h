#pragma once
// The program's help: HTML pages in the "help" folder of the program folder, one a
// topic, named by the topic's context id in hex ("2009a.html"), "index.html" the
// default topic; control popups in that folder's "popup.txt", each text after a
// ".topic <id>" line up to the next such line.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

constexpr UINT HELP_CONTEXT = 1;
constexpr UINT HELP_CONTEXTPOPUP = 8;
constexpr UINT HELP_FINDER = 11;
// A dialog's or frame's topic is this plus its template number.
constexpr DWORD HID_BASE_RESOURCE = 0x20000;

CString HelpFolder(const CString& programFolder);
// The page of topic `context`; the default topic when it has no page of its own;
// empty when there is neither.
CString HelpTopicPage(const CString& programFolder, DWORD context);
CString HelpDefaultPage(const CString& programFolder);
// The popup text of `id`; empty when the file or the topic is missing.
CString HelpPopupText(const CString& programFolder, DWORD id);
