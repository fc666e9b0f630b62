// Outline: the spread of each channel over the window (dilation minus erosion), so edges come
// out light and flat areas dark.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

using namespace hosttools;

int RunOutlineFilt(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolImageView& s = source.View();
    const ToolWindow window = ReadToolWindow(values, valueCount, 3);
    const int rowLen = s.width * s.bytesPerPixel;
    std::vector<BYTE> low(size_t(rowLen) * size_t(s.height));
    ExtremeFilter filter;
    filter.Run(s, low.data(), rowLen, window, false);
    filter.Run(s, dst.bits, dst.stride, window, true);
    for (int y = 0; y < s.height; ++y) {
        BYTE* d = ToolRow(dst, y);
        const BYTE* l = low.data() + size_t(y) * size_t(rowLen);
        for (int i = 0; i < rowLen; ++i)
            d[i] = BYTE(d[i] - l[i]);
    }
    return 0;
}
