// The context menu commands of picture clips.
#include "platform/framework/Menu.h"
#include "project/PaneVideo.h"

namespace {
constexpr UINT kCmdTrimming = 32785;
constexpr UINT kCmdPath = 32786;
constexpr UINT kCmdTransparency = 32787;
constexpr UINT kCmdFilter = 32791;
}

// The clip's own commands come before those of the base class.
void CPaneVideo::BuildContextMenu(CMenu* menu)
{
    if (!menu) return;
    AppendClipCommand(menu, kCmdTrimming);
    AppendClipCommand(menu, kCmdTransparency);
    CPane::BuildContextMenu(menu);
}

void CPaneVideo::BuildEffectsContextMenu(CMenu* menu)
{
    if (!menu) return;
    AppendClipCommand(menu, kCmdPath);
    AppendClipCommand(menu, kCmdFilter);
    // The qualified call runs exactly this class's version, even for an object of a derived class,
    // so path and filter stand ahead of trimming and transparency.
    CPaneVideo::BuildContextMenu(menu);
}
