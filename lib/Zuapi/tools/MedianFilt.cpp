// Median: the median of each channel over the window (edge pixels repeated outside the image).
// Narrow short windows find each median bit by bit over all samples, many bytes at a time.
// Short windows slide one histogram along the row, adding and dropping a column of samples per
// step. Taller ones keep one histogram per image column that slides down a row at a time, with
// a coarse level of 16 bins over the fine 256; along a row only the window's coarse histogram
// is kept exact, and the one fine block the median falls in is brought up to date when it is
// needed, so each step costs a bounded number of bins whatever the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/MedianWindowRow.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

using namespace hosttools;

namespace {

// Windows of at most this many rows use the row-sliding histogram.
constexpr int kRowSlidingMaxHeight = 11;

// Every row padded with its edge pixels, rx on either side, and its bytes' sign bits flipped,
// so that a window's samples of one output byte are at fixed offsets for the whole row.
void BitSearch(const ToolImageView& s, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel, rx = win.rx, rows = 2 * win.ry + 1;
    const int pad = MedianRowPadding();
    const size_t pw = (size_t(w) + 2 * size_t(rx)) * size_t(ch) + size_t(pad);
    std::vector<int8_t> padded(size_t(h) * pw);
    for (int y = 0; y < h; ++y) {
        const BYTE* p = ToolRow(s, y);
        int8_t* q = padded.data() + size_t(y) * pw;
        const BYTE* last = p + (w - 1) * ch;
        for (int px = -rx; px < w + rx; ++px, q += ch) {
            const BYTE* from = px < 0 ? p : (px < w ? p + px * ch : last);
            for (int c = 0; c < ch; ++c)
                q[c] = int8_t(from[c] ^ 0x80);
        }
    }
    std::vector<const int8_t*> rowPointers(static_cast<size_t>(rows));
    std::vector<uint8_t> out(size_t(w) * size_t(ch) + size_t(pad));
    MedianRowArgs args{};
    args.rows = rowPointers.data();
    args.rowCount = rows;
    args.taps = 2 * rx + 1;
    args.step = ch;
    args.bytes = w * ch;
    args.half = rows * (2 * rx + 1) / 2;
    args.out = out.data();
    for (int y = 0; y < h; ++y) {
        for (int r = 0; r < rows; ++r)
            rowPointers[size_t(r)] = padded.data() + size_t(ClampIndex(y + r - win.ry, h)) * pw;
        MedianWindowRow(args);
        std::copy(out.begin(), out.begin() + std::ptrdiff_t(w) * ch, ToolRow(dst, y));
    }
}

// The value that has `half` samples below it in sorted order.
int MedianOf(const uint32_t* hist, uint32_t half)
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

// 16 coarse bins (the top four bits of a sample) over 16 fine blocks of 16 bins.
constexpr int kCoarseBins = 16;
constexpr int kBlockBins = 16;

void ColumnHistograms(const ToolImageView& s, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel, rx = win.rx;
    const uint32_t half = uint32_t(2 * rx + 1) * uint32_t(2 * win.ry + 1) / 2;
    // Counts stay below 201 * 201 < 65536; the sums wrap harmlessly in between.
    // Per channel: the coarse histograms of all columns, then the fine ones block by block
    // (block b of every column side by side, so catching a block up reads memory in order).
    const size_t plane = size_t(w) * 256;
    std::vector<uint16_t> coarse(size_t(ch) * size_t(w) * kCoarseBins, 0), fine(size_t(ch) * plane, 0);
    auto coarseOf = [&](int c, int x) { return coarse.data() + (size_t(c) * size_t(w) + size_t(x)) * kCoarseBins; };
    auto blockOf = [&](int c, int b, int x) {
        return fine.data() + size_t(c) * plane + (size_t(b) * size_t(w) + size_t(x)) * kBlockBins;
    };
    auto change = [&](const BYTE* row, int delta) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < ch; ++c) {
                const int v = row[x * ch + c];
                uint16_t& cc = coarseOf(c, x)[v >> 4];
                uint16_t& fc = blockOf(c, v >> 4, x)[v & 15];
                cc = uint16_t(cc + delta);
                fc = uint16_t(fc + delta);
            }
    };

    for (int dy = -win.ry; dy <= win.ry; ++dy)
        change(ToolRow(s, ClampIndex(dy, h)), 1);

    uint16_t kc[kCoarseBins];
    uint16_t kf[kCoarseBins][kBlockBins];
    int upTo[kCoarseBins]; // the x that fine block b of the window was last brought to; -1 none
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const int outRow = ClampIndex(y - 1 - win.ry, h), inRow = ClampIndex(y + win.ry, h);
            if (outRow != inRow) {
                change(ToolRow(s, outRow), -1);
                change(ToolRow(s, inRow), 1);
            }
        }
        BYTE* d = ToolRow(dst, y);
        for (int c = 0; c < ch; ++c) {
            SumColumns<kCoarseBins>(kc, coarseOf(c, 0), static_cast<const uint16_t*>(nullptr), -rx, rx, w);
            std::fill(upTo, upTo + kCoarseBins, -1);
            for (int x = 0; x < w; ++x) {
                if (x > 0) {
                    const int out = ClampIndex(x - 1 - rx, w), in = ClampIndex(x + rx, w);
                    if (out != in)
                        SlideBins<kCoarseBins>(kc, coarseOf(c, in), coarseOf(c, out));
                }
                uint32_t below = 0;
                int b = 0;
                while (below + kc[b] <= half)
                    below += kc[b++];
                uint16_t* k = kf[b];
                CatchUpWindow<kBlockBins>(k, upTo[b], x, rx, w, blockOf(c, b, 0));
                int v = 0;
                while (below + k[v] <= half)
                    below += k[v++];
                d[x * ch + c] = BYTE(b * kBlockBins + v);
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
    if (2 * window.ry + 1 <= kRowSlidingMaxHeight && 2 * window.rx + 1 <= kMedianRowMaxTaps)
        BitSearch(source.View(), dst, window);
    else if (2 * window.ry + 1 <= kRowSlidingMaxHeight)
        RowSliding(source.View(), dst, window);
    else
        ColumnHistograms(source.View(), dst, window);
    return 0;
}
