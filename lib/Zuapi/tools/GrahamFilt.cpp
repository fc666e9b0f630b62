// Graham: an edge-preserving mean. Each pixel becomes the mean colour of the samples in its
// window whose brightness is within kCloseBrightness of its own (edge pixels repeated outside
// the image), so areas are smoothed while edges between them stay. Small windows are
// summed directly; the others from per-column brightness histograms that carry colour sums,
// so that a pixel costs a bounded number of bins whatever the window.
#include "lib/Zuapi/tools/GrahamWindowRow.h"
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

using namespace hosttools;

namespace {

constexpr int kCloseBrightness = 24;

// Windows of up to kGrahamRowMaxArea samples, summed sample by sample, several pixels at a
// time, from 16-bit planes of the brightness and the channels padded with the edge columns.
void Direct(const ToolImageView& s, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel, rx = win.rx, ry = win.ry;
    const int pad = GrahamRowPadding();
    const size_t pw = size_t(w) + 2 * size_t(rx) + size_t(pad);
    const int planeCount = ch == 3 ? 4 : 1;
    std::vector<int16_t> planes(size_t(planeCount) * size_t(h) * pw);
    auto planeRow = [&](int k, int y) { return planes.data() + (size_t(k) * size_t(h) + size_t(y)) * pw; };
    for (int y = 0; y < h; ++y) {
        const BYTE* l = luma.data() + size_t(y) * size_t(w);
        const BYTE* p = ToolRow(s, y);
        for (int k = 0; k < planeCount; ++k) {
            int16_t* q = planeRow(k, y);
            auto at = [&](int x) { return int16_t(k == 0 ? l[x] : p[x * 3 + k - 1]); };
            for (size_t px = 0; px < pw; ++px)
                q[px] = at(ClampIndex(int(px) - rx, w));
        }
    }
    const int rows = 2 * ry + 1;
    std::vector<const int16_t*> rowPointers(size_t(planeCount) * size_t(rows));
    std::vector<int16_t> sums(size_t(1 + ch) * (size_t(w) + size_t(pad)));
    auto sumsOf = [&](int k) { return sums.data() + size_t(k) * (size_t(w) + size_t(pad)); };
    std::vector<AreaDivide> divide;
    for (int n = 1; n <= rows * (2 * rx + 1); ++n)
        divide.emplace_back(uint32_t(n));

    GrahamRowArgs args{};
    args.luma = rowPointers.data();
    args.channels = ch;
    args.rows = rows;
    args.taps = 2 * rx + 1;
    args.width = w;
    args.close = kCloseBrightness;
    args.count = sumsOf(0);
    for (int c = 0; c < ch; ++c) {
        // An 8-bit image's only channel is its brightness.
        args.chan[c] = rowPointers.data() + size_t(ch == 3 ? c + 1 : 0) * size_t(rows);
        args.sums[c] = sumsOf(1 + c);
    }
    for (int y = 0; y < h; ++y) {
        for (int k = 0; k < planeCount; ++k)
            for (int r = 0; r < rows; ++r)
                rowPointers[size_t(k) * size_t(rows) + size_t(r)] = planeRow(k, ClampIndex(y + r - ry, h));
        args.centre = planeRow(0, y) + rx;
        GrahamWindowRow(args);
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            const AreaDivide& by = divide[size_t(args.count[x] - 1)];
            for (int c = 0; c < ch; ++c)
                d[x * ch + c] = by(uint32_t(args.sums[c][x]));
        }
    }
}

// Larger windows, from per-column histograms of brightness whose bins carry the count and the
// channel sums of their samples. The window's coarse histogram (16 bins of 16 levels) slides
// along the row exactly. Within a coarse bin each column also keeps, at every level v, its
// samples from the start of the bin up to v; along a row the window's value at a level is
// brought up to date only when a pixel asks for it, from where it was last asked for. A pixel
// so costs whole coarse bins in the middle of its range and one level at either end.
template <int Channels>
void ByLevels(const ToolImageView& s, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow win)
{
    constexpr int kPlanes = 1 + Channels;      // the count, then the sum of each channel
    constexpr int kCoarseLen = 16 * kPlanes;   // [coarse bin][plane]
    const int w = s.width, h = s.height, rx = win.rx;
    const int runs = (w + kRunColumns - 1) / kRunColumns;
    std::vector<uint32_t> coarse(size_t(w) * kCoarseLen, 0u);
    // Level by level, the columns side by side, so catching a level up reads memory in order;
    // and the same for the sums of runs of columns.
    std::vector<uint32_t> levels(size_t(256) * size_t(w) * kPlanes, 0u);
    std::vector<uint32_t> runSums(size_t(256) * size_t(runs) * kPlanes, 0u);
    auto coarseAt = [&](int x) { return coarse.data() + size_t(x) * kCoarseLen; };
    auto at = [&](int v, int x) { return levels.data() + (size_t(v) * size_t(w) + size_t(x)) * kPlanes; };
    auto runAt = [&](int v, int j) { return runSums.data() + (size_t(v) * size_t(runs) + size_t(j)) * kPlanes; };

    auto change = [&](int imageRow, uint32_t sign) { // sign 1 adds the row's samples, ~0 drops them
        const BYTE* p = ToolRow(s, imageRow);
        const BYTE* l = luma.data() + size_t(imageRow) * size_t(w);
        for (int x = 0; x < w; ++x, p += Channels) {
            uint32_t add[kPlanes];
            add[0] = sign;
            for (int c = 0; c < Channels; ++c)
                add[c + 1] = sign * p[c];
            const int level = l[x];
            uint32_t* q = coarseAt(x) + (level >> 4) * kPlanes;
            for (int i = 0; i < kPlanes; ++i)
                q[i] += add[i];
            for (int v = level; v <= (level | 15); ++v) {
                uint32_t* f = at(v, x);
                uint32_t* r = runAt(v, x / kRunColumns);
                for (int i = 0; i < kPlanes; ++i) {
                    f[i] += add[i];
                    r[i] += add[i];
                }
            }
        }
    };
    for (int dy = -win.ry; dy <= win.ry; ++dy)
        change(ClampIndex(dy, h), 1u);

    uint32_t kc[kCoarseLen];
    std::vector<uint32_t> window(size_t(256) * kPlanes);
    std::vector<int> upTo(256); // the x that a level's window value was last brought to; -1 none
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const int outRow = ClampIndex(y - 1 - win.ry, h), inRow = ClampIndex(y + win.ry, h);
            if (outRow != inRow) {
                change(outRow, ~0u);
                change(inRow, 1u);
            }
        }
        SumColumns<kCoarseLen>(kc, coarseAt(0), static_cast<const uint32_t*>(nullptr), -rx, rx, w);
        std::fill(upTo.begin(), upTo.end(), -1);
        const BYTE* lrow = luma.data() + size_t(y) * size_t(w);
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            if (x > 0) {
                const int out = ClampIndex(x - 1 - rx, w), in = ClampIndex(x + rx, w);
                if (out != in)
                    SlideBins<kCoarseLen>(kc, coarseAt(in), coarseAt(out));
            }
            // The window's samples from the start of v's coarse bin up to v.
            auto level = [&](int v) -> const uint32_t* {
                uint32_t* k = window.data() + size_t(v) * kPlanes;
                CatchUpWindow<kPlanes>(k, upTo[size_t(v)], x, rx, w, at(v, 0), runAt(v, 0));
                return k;
            };
            // Brightness lo..hi: the coarse bins it touches, less the part of the first below
            // lo and the part of the last above hi.
            const int centre = lrow[x];
            const int lo = std::max(0, centre - kCloseBrightness), hi = std::min(255, centre + kCloseBrightness);
            uint32_t sum[kPlanes] = {};
            for (int b = lo >> 4; b <= hi >> 4; ++b)
                for (int i = 0; i < kPlanes; ++i)
                    sum[i] += kc[b * kPlanes + i];
            if (lo & 15) {
                const uint32_t* below = level(lo - 1);
                for (int i = 0; i < kPlanes; ++i)
                    sum[i] -= below[i];
            }
            if ((hi & 15) != 15) {
                const uint32_t* top = level(hi);
                const uint32_t* bin = kc + (hi >> 4) * kPlanes;
                for (int i = 0; i < kPlanes; ++i)
                    sum[i] += top[i] - bin[i];
            }
            const uint32_t count = sum[0];
            for (int c = 0; c < Channels; ++c)
                d[x * Channels + c] = BYTE((sum[c + 1] + count / 2) / count);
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
    if ((2 * window.rx + 1) * (2 * window.ry + 1) <= kGrahamRowMaxArea)
        Direct(source.View(), luma, dst, window);
    else if (source.View().bytesPerPixel == 3)
        ByLevels<3>(source.View(), luma, dst, window);
    else
        ByLevels<1>(source.View(), luma, dst, window);
    return 0;
}
