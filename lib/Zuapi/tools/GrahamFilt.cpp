// Graham: an edge-preserving mean. Each pixel becomes the mean colour of the samples in its
// window whose brightness is within kCloseBrightness of its own (edge pixels repeated outside
// the image), so areas are smoothed while edges between them stay. Small windows are
// summed directly; the others from per-column brightness histograms that carry colour sums
// (GrahamPairedEnds), so that a pixel costs a bounded amount of work whatever the window.
#include "lib/Zuapi/tools/GrahamPairedEnds.h"
#include "lib/Zuapi/tools/GrahamWindowRow.h"
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>
#include <vector>

using namespace hosttools;

namespace {

constexpr int kCloseBrightness = 24;

// Working memory kept by each thread between frames; every part is written before it is read.
struct DirectWork {
    std::vector<int16_t> planes, sums;
    std::vector<const int16_t*> rowPointers;
    std::vector<AreaDivide> divide; // by window area - 1, grown as larger windows come
    std::vector<BYTE> luma;
};

// Windows of up to kGrahamRowMaxArea samples, summed sample by sample, several pixels at a
// time, from 16-bit planes of the brightness and the channels padded with the edge columns.
void Direct(DirectWork& work, const ToolImageView& s, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow win)
{
    const int w = s.width, h = s.height, ch = s.bytesPerPixel, rx = win.rx, ry = win.ry;
    const int pad = GrahamRowPadding();
    const size_t pw = size_t(w) + 2 * size_t(rx) + size_t(pad);
    const int planeCount = ch == 3 ? 4 : 1;
    std::vector<int16_t>& planes = work.planes;
    planes.resize(size_t(planeCount) * size_t(h) * pw);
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
    std::vector<const int16_t*>& rowPointers = work.rowPointers;
    rowPointers.resize(size_t(planeCount) * size_t(rows));
    std::vector<int16_t>& sums = work.sums;
    sums.resize(size_t(1 + ch) * (size_t(w) + size_t(pad)));
    auto sumsOf = [&](int k) { return sums.data() + size_t(k) * (size_t(w) + size_t(pad)); };
    std::vector<AreaDivide>& divide = work.divide;
    for (int n = int(divide.size()) + 1; n <= rows * (2 * rx + 1); ++n)
        divide.emplace_back(uint32_t(n));
    // A local pointer: the byte stores below could otherwise reach the kept vector's own.
    const AreaDivide* const divideBy = divide.data();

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
            const AreaDivide& by = divideBy[size_t(args.count[x] - 1)];
            for (int c = 0; c < ch; ++c)
                d[x * ch + c] = by(uint32_t(args.sums[c][x]));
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
    thread_local DirectWork work;
    std::vector<BYTE>& luma = work.luma;
    ToolLumaPlane(source.View(), luma);
    if ((2 * window.rx + 1) * (2 * window.ry + 1) <= kGrahamRowMaxArea)
        Direct(work, source.View(), luma, dst, window);
    else
        GrahamPairedEnds(source.View(), luma, dst, window, kCloseBrightness);
    return 0;
}
