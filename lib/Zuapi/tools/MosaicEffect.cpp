// Mosaic: the image cut into window-sized blocks from its first pixel, each filled with its mean.
// Blocks at the right and last edges are cut to the image.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

using namespace hosttools;

// Fills each block of the image with its own rounded mean, channel by channel. Source and
// destination are checked first, then a block is summed in full before any of its pixels is
// written, and the two passes share the same bounds. Nothing carries over from one block to the
// next.
int RunMosaicEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolImageView& s = source.View();
    const ToolWindow window = ReadToolWindow(values, valueCount, 7);
    const int bw = 2 * window.rx + 1, bh = 2 * window.ry + 1, ch = s.bytesPerPixel;
    for (int y0 = 0; y0 < s.height; y0 += bh) {
        const int y1 = std::min(s.height, y0 + bh);
        for (int x0 = 0; x0 < s.width; x0 += bw) {
            const int x1 = std::min(s.width, x0 + bw);
            uint32_t sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const BYTE* p = ToolRow(s, y) + x0 * ch;
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < ch; ++c)
                        sum[c] += *p++;
            }
            const uint32_t count = uint32_t(y1 - y0) * uint32_t(x1 - x0);
            BYTE mean[3];
            // Adding half the count rounds to the nearest value: a sum of 7 over 2 pixels gives (7
            // + 1) / 2 = 4. A block cut at an edge divides by its own smaller count, so it is not
            // darkened.
            for (int c = 0; c < ch; ++c)
                mean[c] = BYTE((sum[c] + count / 2) / count);
            for (int y = y0; y < y1; ++y) {
                BYTE* d = ToolRow(dst, y) + x0 * ch;
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < ch; ++c)
                        *d++ = mean[c];
            }
        }
    }
    return 0;
}
