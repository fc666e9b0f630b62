#include "res/toolbars/ToolBars.h"

namespace {
struct ToolBarResource {
    UINT id;
    std::vector<UINT> buttons;
};

// Every button but a separator has a picture in the toolbar's bitmap, in button order.
const ToolBarResource kToolBars[] = {
    {kMainToolBar,
     {57600, 57601, 57603, 0,          // New, Open, Save
      57635, 57634, 57637, 0,          // Cut, Copy, Paste
      57643, 57644, 0,                 // Undo, Redo
      kCmdRulerUnitsPlace, 0,          // the "Ruler units" list
      32830, 32831, 32871, 0,          // the preview, transitions and navigator windows
      32844}},                         // Make movie
    {kNavigatorToolBar,
     {32865, 32866, 32869, 32870,      // Zoom in, Zoom out, Navigate, Select
      kCmdTimeDisplayGap, kCmdTimeDisplayPlace}},
};
}

BOOL LoadToolBar(UINT id, std::vector<UINT>& buttons)
{
    buttons.clear();
    for (const ToolBarResource& bar : kToolBars)
        if (bar.id == id) {
            buttons = bar.buttons;
            return TRUE;
        }
    return FALSE;
}
