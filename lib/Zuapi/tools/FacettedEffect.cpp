// Faceted: an edge-preserving quadrant mean. Of the four quadrants of the window that meet at
// the pixel, the one whose brightness varies least gives its mean colour. Sums come from
// integral images over the edge-repeated image, so the cost does not grow with the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

using namespace hosttools;

int RunFacettedEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const int w = src.width, h = src.height, ch = src.bytesPerPixel;
    const ToolWindow window = ReadToolWindow(values, valueCount, 15);
    const int rx = window.rx, ry = window.ry;

    // Planes: brightness, its square, then the colour channels (8-bit: the brightness is the byte).
    const int planes = ch == 3 ? 5 : 2;
    const int pw = w + 2 * rx, ph = h + 2 * ry;
    const size_t iw = size_t(pw) + 1;
    // Sums wrap modulo 2^32; every quadrant's true sum fits, so differences come out exact.
    std::vector<uint32_t> integral(iw * (size_t(ph) + 1) * size_t(planes), 0u);
    std::vector<uint32_t> rowSum(static_cast<size_t>(planes));
    for (int py = 0; py < ph; ++py) {
        const BYTE* s = ToolRow(src, ClampIndex(py - ry, h));
        uint32_t* above = integral.data() + size_t(py) * iw * size_t(planes);
        uint32_t* cur = above + iw * size_t(planes);
        std::fill(rowSum.begin(), rowSum.end(), 0u);
        for (int px = 0; px < pw; ++px) {
            const BYTE* p = s + ClampIndex(px - rx, w) * ch;
            const uint32_t l = uint32_t(ch == 3 ? ToolLuma(p) : p[0]);
            rowSum[0] += l;
            rowSum[1] += l * l;
            if (ch == 3) {
                rowSum[2] += p[0];
                rowSum[3] += p[1];
                rowSum[4] += p[2];
            }
            const size_t at = (size_t(px) + 1) * size_t(planes);
            for (int k = 0; k < planes; ++k)
                cur[at + size_t(k)] = above[at + size_t(k)] + rowSum[size_t(k)];
        }
    }

    // Sum of plane k over padded columns x0..x1-1 and rows y0..y1-1.
    auto box = [&](int x0, int y0, int x1, int y1, int k) {
        const uint32_t* I = integral.data();
        auto at = [&](int x, int y) { return I[(size_t(y) * iw + size_t(x)) * size_t(planes) + size_t(k)]; };
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
    };

    const int64_t area = int64_t(rx + 1) * int64_t(ry + 1);
    for (int y = 0; y < h; ++y) {
        BYTE* d = ToolRow(dst, y);
        const int py = y + ry;
        for (int x = 0; x < w; ++x) {
            const int px = x + rx;
            const int qx[4] = {px - rx, px, px - rx, px};
            const int qy[4] = {py - ry, py - ry, py, py};
            int best = 0;
            int64_t bestSpread = -1;
            for (int q = 0; q < 4; ++q) {
                const int64_t sum = box(qx[q], qy[q], qx[q] + rx + 1, qy[q] + ry + 1, 0);
                const int64_t sq = box(qx[q], qy[q], qx[q] + rx + 1, qy[q] + ry + 1, 1);
                const int64_t spread = area * sq - sum * sum; // area^2 times the variance
                if (bestSpread < 0 || spread < bestSpread) {
                    bestSpread = spread;
                    best = q;
                }
            }
            const int x0 = qx[best], y0 = qy[best], x1 = x0 + rx + 1, y1 = y0 + ry + 1;
            if (ch == 1) {
                d[x] = BYTE((box(x0, y0, x1, y1, 0) + uint32_t(area / 2)) / uint32_t(area));
            } else {
                for (int c = 0; c < 3; ++c)
                    d[x * 3 + c] = BYTE((box(x0, y0, x1, y1, 2 + c) + uint32_t(area / 2)) / uint32_t(area));
            }
        }
    }
    return 0;
}
