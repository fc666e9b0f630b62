// Minimum: erosion per channel over the window.
#include "lib/Zuapi/tools/ExtremeFilter.h"
#include "lib/Zuapi/tools/HostToolFns.h"

using namespace hosttools;

int RunMinimumEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    // Kept for the next frame, so that its buffers are not faulted in again.
    thread_local ExtremeFilter filter;
    filter.Run(source.View(), dst.bits, dst.stride, ReadToolWindow(values, valueCount, 7), ExtremeKind::kMin);
    return 0;
}
