// Graham: an edge-preserving mean. Each pixel becomes the mean colour of the samples in its
// window whose brightness is within kCloseBrightness of its own (edge pixels repeated outside
// the image), so areas are smoothed while edges between them stay. Small windows are summed
// directly; large ones from per-column brightness histograms that carry colour sums, so each
// step costs the same whatever the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

using namespace hosttools;

namespace {

constexpr int kCloseBrightness = 24;
// Windows of at most this many samples are summed directly.
constexpr int kDirectMaxArea = 225;

void Direct(const ToolImageView& s, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel;
    for (int y = 0; y < h; ++y) {
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            const int centre = luma[size_t(y) * size_t(w) + size_t(x)];
            uint32_t count = 0, sum[3] = {0, 0, 0};
            for (int dy = -win.ry; dy <= win.ry; ++dy) {
                const int yy = ClampIndex(y + dy, h);
                const BYTE* lrow = luma.data() + size_t(yy) * size_t(w);
                const BYTE* srow = ToolRow(s, yy);
                for (int dx = -win.rx; dx <= win.rx; ++dx) {
                    const int xx = ClampIndex(x + dx, w);
                    const int diff = lrow[xx] - centre;
                    if (diff > kCloseBrightness || diff < -kCloseBrightness)
                        continue;
                    ++count;
                    for (int c = 0; c < ch; ++c)
                        sum[c] += srow[xx * ch + c];
                }
            }
            for (int c = 0; c < ch; ++c)
                d[x * ch + c] = BYTE((sum[c] + count / 2) / count);
        }
    }
}

// One histogram: a count per brightness, and for colour images the blue, green and red sums
// of the samples of that brightness. Laid out as planes of 256.
struct BrightnessHistograms {
    int planes; // 1 (count) or 4 (count, blue, green, red)
    std::vector<uint32_t> data;

    uint32_t* At(size_t index) { return data.data() + index * size_t(planes) * 256; }
};

void FromColumns(const ToolImageView& s, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel;
    const int planes = ch == 3 ? 4 : 1;
    const size_t histLen = size_t(planes) * 256;
    BrightnessHistograms columns{planes, std::vector<uint32_t>(size_t(w) * histLen, 0u)};
    std::vector<uint32_t> kernel(histLen);

    auto change = [&](int row, int x, uint32_t sign) { // sign 1 adds the sample, ~0 drops it
        const BYTE* p = ToolRow(s, row) + x * ch;
        const int l = luma[size_t(row) * size_t(w) + size_t(x)];
        uint32_t* col = columns.At(size_t(x));
        col[l] += sign;
        if (ch == 3)
            for (int c = 0; c < 3; ++c)
                col[256 * (c + 1) + l] += sign * p[c];
    };
    for (int dy = -win.ry; dy <= win.ry; ++dy)
        for (int x = 0; x < w; ++x)
            change(ClampIndex(dy, h), x, 1u);

    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const int outRow = ClampIndex(y - 1 - win.ry, h), inRow = ClampIndex(y + win.ry, h);
            if (outRow != inRow)
                for (int x = 0; x < w; ++x) {
                    change(outRow, x, ~0u);
                    change(inRow, x, 1u);
                }
        }
        uint32_t* k = kernel.data();
        std::fill(kernel.begin(), kernel.end(), 0u);
        for (int dx = -win.rx; dx <= win.rx; ++dx) {
            const uint32_t* col = columns.At(size_t(ClampIndex(dx, w)));
            for (size_t i = 0; i < histLen; ++i)
                k[i] += col[i];
        }
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            if (x > 0) {
                const int out = ClampIndex(x - 1 - win.rx, w), in = ClampIndex(x + win.rx, w);
                if (out != in) {
                    const uint32_t* co = columns.At(size_t(out));
                    const uint32_t* ci = columns.At(size_t(in));
                    for (size_t i = 0; i < histLen; ++i)
                        k[i] += ci[i] - co[i];
                }
            }
            const int centre = luma[size_t(y) * size_t(w) + size_t(x)];
            const int lo = std::max(0, centre - kCloseBrightness), hi = std::min(255, centre + kCloseBrightness);
            uint32_t count = 0, sum[3] = {0, 0, 0};
            for (int v = lo; v <= hi; ++v) {
                count += k[v];
                if (ch == 3) {
                    sum[0] += k[256 + v];
                    sum[1] += k[512 + v];
                    sum[2] += k[768 + v];
                } else {
                    sum[0] += k[v] * uint32_t(v);
                }
            }
            for (int c = 0; c < ch; ++c)
                d[x * ch + c] = BYTE((sum[c] + count / 2) / count);
        }
    }
}

} // namespace

int RunGrahamFilt(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolWindow window = ReadToolWindow(values, valueCount, 7);
    std::vector<BYTE> luma;
    ToolLumaPlane(source.View(), luma);
    if ((2 * window.rx + 1) * (2 * window.ry + 1) <= kDirectMaxArea)
        Direct(source.View(), luma, dst, window);
    else
        FromColumns(source.View(), luma, dst, window);
    return 0;
}
