// Median: the median of each channel over the window (edge pixels repeated outside the image).
// Short windows slide one histogram along the row, adding and dropping a column of samples per
// step; tall windows keep one histogram per image column that slides down a row at a time and
// build the window's histogram from those, so each step costs the same whatever the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

using namespace hosttools;

namespace {

// Windows of at most this many rows use the row-sliding histogram.
constexpr int kRowSlidingMaxHeight = 31;

// The value that has `half` samples below it in sorted order.
template <typename Count>
int MedianOf(const Count* hist, uint32_t half)
{
    uint32_t below = 0;
    int v = 0;
    while (below + hist[v] <= half)
        below += hist[v++];
    return v;
}

void RowSliding(const ToolImageView& s, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel;
    const uint32_t half = uint32_t(2 * win.rx + 1) * uint32_t(2 * win.ry + 1) / 2;
    std::vector<const BYTE*> rows(size_t(2 * win.ry + 1));
    uint32_t hist[256];
    for (int y = 0; y < h; ++y) {
        for (int dy = -win.ry; dy <= win.ry; ++dy)
            rows[size_t(dy + win.ry)] = ToolRow(s, ClampIndex(y + dy, h));
        BYTE* d = ToolRow(dst, y);
        for (int c = 0; c < ch; ++c) {
            std::fill(hist, hist + 256, 0u);
            for (const BYTE* r : rows)
                for (int dx = -win.rx; dx <= win.rx; ++dx)
                    ++hist[r[ClampIndex(dx, w) * ch + c]];
            // The median m with `below` samples under it, kept up to date as columns change.
            int m = MedianOf(hist, half);
            uint32_t below = 0;
            for (int v = 0; v < m; ++v)
                below += hist[v];
            d[c] = BYTE(m);
            for (int x = 1; x < w; ++x) {
                const int out = ClampIndex(x - 1 - win.rx, w) * ch + c;
                const int in = ClampIndex(x + win.rx, w) * ch + c;
                if (out != in) {
                    for (const BYTE* r : rows) {
                        const BYTE vo = r[out], vi = r[in];
                        --hist[vo];
                        ++hist[vi];
                        below += (vi < m) - (vo < m);
                    }
                    while (below > half)
                        below -= hist[--m];
                    while (below + hist[m] <= half)
                        below += hist[m++];
                }
                d[x * ch + c] = BYTE(m);
            }
        }
    }
}

void ColumnHistograms(const ToolImageView& s, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel;
    const uint32_t half = uint32_t(2 * win.rx + 1) * uint32_t(2 * win.ry + 1) / 2;
    // Counts stay below 201 * 201 < 65536; the window sums wrap harmlessly in between.
    const size_t lanes = size_t(w) * size_t(ch);
    std::vector<uint16_t> columns(lanes * 256, 0);
    std::vector<uint16_t> kernel(256);
    auto column = [&](int x, int c) { return columns.data() + (size_t(x) * size_t(ch) + size_t(c)) * 256; };

    for (int dy = -win.ry; dy <= win.ry; ++dy) {
        const BYTE* r = ToolRow(s, ClampIndex(dy, h));
        for (size_t i = 0; i < lanes; ++i)
            ++columns[i * 256 + r[i]];
    }
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const int outRow = ClampIndex(y - 1 - win.ry, h), inRow = ClampIndex(y + win.ry, h);
            if (outRow != inRow) {
                const BYTE* ro = ToolRow(s, outRow);
                const BYTE* ri = ToolRow(s, inRow);
                for (size_t i = 0; i < lanes; ++i) {
                    --columns[i * 256 + ro[i]];
                    ++columns[i * 256 + ri[i]];
                }
            }
        }
        BYTE* d = ToolRow(dst, y);
        for (int c = 0; c < ch; ++c) {
            uint16_t* k = kernel.data();
            std::fill(k, k + 256, uint16_t(0));
            for (int dx = -win.rx; dx <= win.rx; ++dx) {
                const uint16_t* col = column(ClampIndex(dx, w), c);
                for (int v = 0; v < 256; ++v)
                    k[v] = uint16_t(k[v] + col[v]);
            }
            d[c] = BYTE(MedianOf(k, half));
            for (int x = 1; x < w; ++x) {
                const int out = ClampIndex(x - 1 - win.rx, w), in = ClampIndex(x + win.rx, w);
                if (out != in) {
                    const uint16_t* co = column(out, c);
                    const uint16_t* ci = column(in, c);
                    for (int v = 0; v < 256; ++v)
                        k[v] = uint16_t(k[v] + ci[v] - co[v]);
                }
                d[x * ch + c] = BYTE(MedianOf(k, half));
            }
        }
    }
}

} // namespace

int RunMedianFilt(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolWindow window = ReadToolWindow(values, valueCount, 7);
    if (2 * window.ry + 1 <= kRowSlidingMaxHeight)
        RowSliding(source.View(), dst, window);
    else
        ColumnHistograms(source.View(), dst, window);
    return 0;
}
