#pragma once
// The window a tool dialog procedure is handed: the host's pane shows the dialog's controls
// and lets the procedure read and write them by id. Messages keep their numbers.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class IToolDialogWindow {
public:
    virtual ~IToolDialogWindow() = default;
    // False when there is no control `id`.
    virtual bool GetItemText(int id, CString& text) = 0;
    virtual void SetItemText(int id, const CString& text) = 0;
};

constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT EN_KILLFOCUS = 0x0200;
// The host's pane messages: lParam is the pane.
constexpr UINT TOOL_DIALOG_ATTACH = 1234;
constexpr UINT TOOL_DIALOG_DETACH = 1235;

constexpr int HELPINFO_WINDOW = 1;
constexpr int HELPINFO_MENUITEM = 2;

// What WM_HELP's lParam points to.
struct ToolHelpInfo {
    int contextType; // HELPINFO_WINDOW or HELPINFO_MENUITEM
    int controlId;
    void* item;
};

constexpr WORD LoWord(WPARAM w) { return WORD(w & 0xFFFF); }
constexpr WORD HiWord(WPARAM w) { return WORD((w >> 16) & 0xFFFF); }
