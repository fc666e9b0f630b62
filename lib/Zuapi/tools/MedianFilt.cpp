// Median: the median of each channel over the window (edge pixels repeated outside the image).
// Narrow short windows find each median bit by bit over all samples, many bytes at a time.
// Short windows slide one histogram along the row, adding and dropping a column of samples per
// step. Taller ones keep one histogram per image column that slides down a row at a time
// (see MedianColumnRow.h), so that each step costs a bounded number of bins whatever the window.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/MedianColumnRow.h"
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

// The column histograms of one run, kept from frame to frame so that they are not faulted in again.
struct ColumnWorkspace {
    std::vector<uint8_t> coarse, fine;
    MedianRowWork rows;
};

// This thread's workspace, reached once per run.
[[gnu::noinline]] ColumnWorkspace& ThreadColumnWorkspace()
{
    thread_local ColumnWorkspace work;
    return work;
}

// One channel at a time, so that its column histograms (a byte a count: a column holds one
// window's height of samples) stay in the core's own cache while every row slides down.
void ColumnHistograms(const ToolImageView& s, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel;
    ColumnWorkspace& work = ThreadColumnWorkspace();
    std::vector<uint8_t>& coarse = work.coarse;
    std::vector<uint8_t>& fine = work.fine;
    coarse.resize(size_t(w) * kMedianCoarseBins);
    fine.resize(size_t(w) * kMedianFineBins);
    work.rows.Prepare(w, win.rx);
    MedianColumnRowArgs args{};
    args.cols = MedianColumns{coarse.data(), fine.data(), w};
    args.rx = win.rx;
    args.half = uint32_t(2 * win.rx + 1) * uint32_t(2 * win.ry + 1) / 2;
    args.step = ch;
    args.work = &work.rows;
    for (int c = 0; c < ch; ++c) {
        auto sample = [&](int y) { return ToolRow(s, ClampIndex(y, h)) + c; };
        std::fill(coarse.begin(), coarse.end(), 0);
        std::fill(fine.begin(), fine.end(), 0);
        // The rows above the image are all its first.
        MedianColumnsChange(args.cols, sample(0), win.ry + 1, nullptr, ch);
        for (int dy = 1; dy <= win.ry; ++dy)
            MedianColumnsChange(args.cols, sample(dy), 1, nullptr, ch);
        for (int y = 0; y < h; ++y) {
            const BYTE* out = sample(y - 1 - win.ry);
            const BYTE* in = sample(y + win.ry);
            if (y > 0 && out != in)
                MedianColumnsChange(args.cols, in, 1, out, ch);
            args.out = ToolRow(dst, y) + c;
            MedianColumnRow(args);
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
