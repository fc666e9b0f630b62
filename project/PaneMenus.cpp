// The clip's context menus on the strips and in the bin. Texts come from the
// program's menus by command id, so menus and context menus always read alike.
#include "platform/framework/Menu.h"
#include "project/Pane.h"
#include "res/menus/Menus.h"

namespace {
constexpr int kClipPopup = 2;   // "&Clip" in the main menu
constexpr int kMarksPopup = 0;  // the first popup of the clip marks menu

constexpr UINT kCmdAlias = 32782;
constexpr UINT kCmdTune = 32784;
constexpr UINT kCmdInfo = 32792;
constexpr UINT kCmdDelete = 32813;
constexpr UINT kCmdMarkIn = 32917;
constexpr UINT kCmdMarkOut = 32918;
constexpr UINT kCmdSplitAtMark = 32919;
}

void CPane::AppendClipCommand(CMenu* menu, UINT command)
{
    if (menu) menu->AppendMenu(MF_STRING, command, GetCommandText(kMainMenu, kClipPopup, command));
}

void CPane::BuildContextMenu(CMenu* menu)
{
    if (!menu) return;
    AppendClipCommand(menu, kCmdTune);
    AppendClipCommand(menu, kCmdAlias);
    AppendClipCommand(menu, kCmdDelete);
    menu->AppendMenu(MF_SEPARATOR);
    AppendClipCommand(menu, kCmdInfo);
}

void CPane::BuildStripContextMenu(CMenu* menu)
{
    if (!menu) return;
    BuildContextMenu(menu);
    menu->AppendMenu(MF_SEPARATOR);
    for (UINT command : {kCmdMarkIn, kCmdMarkOut, kCmdSplitAtMark})
        menu->AppendMenu(MF_STRING, command, GetCommandText(kClipMarksMenu, kMarksPopup, command));
}
