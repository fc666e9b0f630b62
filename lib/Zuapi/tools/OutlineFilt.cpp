// Outline: the spread of each channel over the window (dilation minus erosion), so edges come
// out light and flat areas dark.
#include "lib/Zuapi/tools/ExtremeFilter.h"
#include "lib/Zuapi/tools/HostToolFns.h"

using namespace hosttools;

int RunOutlineFilt(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolWindow window = ReadToolWindow(values, valueCount, 3);
    ExtremeFilter::ForThisThread().Run(source.View(), dst.bits, dst.stride, window, ExtremeKind::kSpread);
    return 0;
}
