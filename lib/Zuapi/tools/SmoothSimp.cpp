// Smooth: the mean of the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

using namespace hosttools;

// Checks the two images, then writes the box mean of the source, read through ToolSource so that
// rows written early cannot alter samples summed later.
int RunSmoothSimp(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolImageView& s = source.View();
    std::vector<uint32_t> temp;
    BoxMean(s.bits, s.stride, dst.bits, dst.stride, s.width, s.height, s.bytesPerPixel,
        ReadToolWindow(values, valueCount, 3), temp);
    return 0;
}
