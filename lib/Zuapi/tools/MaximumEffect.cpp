// Maximum: dilation per channel over the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

using namespace hosttools;

int RunMaximumEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    ExtremeFilter filter;
    filter.Run(source.View(), dst.bits, dst.stride, ReadToolWindow(values, valueCount, 7), true);
    return 0;
}
