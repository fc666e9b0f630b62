// Maximum: dilation per channel over the window.
#include "lib/Zuapi/tools/ExtremeFilter.h"
#include "lib/Zuapi/tools/HostToolFns.h"

using namespace hosttools;

// Returns kToolBadImage before any filtering if the views fail validation; otherwise the thread's
// filter writes its kMax result straight into dst.bits, with rows dst.stride apart.
int RunMaximumEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolWindow window = ReadToolWindow(values, valueCount, 7);
    ExtremeFilter::ForThisThread().Run(source.View(), dst.bits, dst.stride, window, ExtremeKind::kMax);
    return 0;
}
