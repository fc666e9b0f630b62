// Faceted: an edge-preserving quadrant mean. Of the four quadrants of the window that meet at
// the pixel, the one whose brightness varies least gives its mean colour (the first of them on
// a tie). All quadrants have the same size, so each is a box of the same sums: column sums
// slide down the image and prefix sums along each row of them give any box in a subtraction,
// so the cost does not grow with the window.
#include "lib/Zuapi/tools/FacettedRow.h"
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolPlaneRow.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <type_traits>

using namespace hosttools;

namespace {

// Planes: brightness, its square, then the colour channels (8-bit: the brightness is the byte).
template <int Channels>
struct Planes {
    static constexpr int kCount = Channels == 3 ? 5 : 2;
};

// Column sums over a run of rows, one array of `width` per plane.
template <int Channels>
class ColumnSums {
public:
    static constexpr int kPlanes = Planes<Channels>::kCount;

    void Reset(int width)
    {
        m_width = width;
        m_sums.assign(size_t(width) * kPlanes, 0u); // memory kept from the last image
    }
    uint32_t* Plane(int k) { return m_sums.data() + size_t(k) * size_t(m_width); }

    // sign 1 adds image row y, ~0 drops it (sums wrap modulo 2^32 and come out exact).
    // planes holds the brightness and then, for colour, each channel, as planes of whole rows.
    void Change(const BYTE* planes, size_t planeSize, int y, uint32_t sign)
    {
        const int width = m_width; // held apart: the sums' stores could change a member
        const BYTE* l = planes + size_t(y) * size_t(width);
        uint32_t* sl = Plane(0);
        uint32_t* sq = Plane(1);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = l[x];
            sl[x] += sign * v;
            sq[x] += sign * (v * v);
        }
        for (int c = 0; c < kPlanes - 2; ++c) {
            const BYTE* p = l + size_t(c + 1) * planeSize;
            uint32_t* sc = Plane(2 + c);
            for (int x = 0; x < width; ++x)
                sc[x] += sign * uint32_t(p[x]);
        }
    }

private:
    int m_width = 0;
    std::vector<uint32_t> m_sums;
};

// The buffers of one run, kept from frame to frame so that they are not faulted in again.
struct Workspace {
    std::vector<BYTE> planes;
    std::vector<uint32_t> prefixes;
    std::vector<double> spreads;
    std::vector<int32_t> pick;
    ColumnSums<3> sums3;
    ColumnSums<1> sums1;
    ColumnSums<3>& Sums(std::integral_constant<int, 3>) { return sums3; }
    ColumnSums<1>& Sums(std::integral_constant<int, 1>) { return sums1; }
};

// This thread's workspace, reached once per run: not inlined, so that the pixel loops do not
// look the thread's storage up again and again.
[[gnu::noinline]] Workspace& ThreadWorkspace()
{
    thread_local Workspace work;
    return work;
}

// The brightness plane, then for colour each channel as a plane, so that rows add up in runs.
void SplitPlanes(const ToolImageView& s, std::vector<BYTE>& planes)
{
    const int w = s.width;
    const size_t planeSize = size_t(w) * size_t(s.height);
    if (s.bytesPerPixel == 1) {
        ToolLumaPlane(s, planes);
        return;
    }
    planes.resize(planeSize * 4);
    for (int y = 0; y < s.height; ++y) {
        BYTE* q = planes.data() + size_t(y) * size_t(w);
        ToolPlaneRow(ToolRow(s, y), w, q, q + planeSize, q + 2 * planeSize, q + 3 * planeSize);
    }
}

template <int Channels>
void Run(const ToolImageView& s, ToolImageView& dst, ToolWindow win, Workspace& work)
{
    constexpr int kPlanes = Planes<Channels>::kCount;
    const int w = s.width, h = s.height, rx = win.rx, ry = win.ry;
    const int pw = w + 2 * rx;
    const size_t len = size_t(pw) + 1;
    std::vector<BYTE>& planes = work.planes;
    SplitPlanes(s, planes);
    const size_t planeSize = size_t(w) * size_t(h);
    // Box rows: box row u sums padded rows u .. u + ry (image rows u - ry .. u); output row y
    // takes its upper quadrants from box row y and its lower ones from box row y + ry, so each
    // box row serves twice and the last ry + 1 of them are kept in a ring.
    const uint32_t area = uint32_t(rx + 1) * uint32_t(ry + 1);
    const int boxes = w + rx; // boxes start at padded columns 0 .. w + rx - 1
    const int ring = ry + 1;
    std::vector<uint32_t>& prefixes = work.prefixes;
    std::vector<double>& spreads = work.spreads;
    prefixes.resize(size_t(ring) * len * kPlanes);
    spreads.resize(size_t(ring) * size_t(boxes));
    work.pick.resize(size_t(w));
    auto prefixOf = [&](int u) { return prefixes.data() + size_t(u % ring) * len * kPlanes; };
    auto spreadOf = [&](int u) { return spreads.data() + size_t(u % ring) * size_t(boxes); };
    ColumnSums<Channels>& sums = work.Sums(std::integral_constant<int, Channels>());
    sums.Reset(w);
    for (int dy = 0; dy <= ry; ++dy)
        sums.Change(planes.data(), planeSize, ClampIndex(dy - ry, h), 1u);
    int newest = -1;
    auto makeBoxRow = [&](int u) {
        if (u > 0) {
            const int inRow = ClampIndex(u, h), outRow = ClampIndex(u - 1 - ry, h);
            if (inRow != outRow) {
                sums.Change(planes.data(), planeSize, inRow, 1u);
                sums.Change(planes.data(), planeSize, outRow, ~0u);
            }
        }
        FacettedBoxArgs box{{}, kPlanes, w, rx, area, prefixOf(u), len, spreadOf(u)};
        for (int k = 0; k < kPlanes; ++k)
            box.cols[k] = sums.Plane(k);
        FacettedBoxRow(box);
    };
    for (int y = 0; y < h; ++y) {
        while (newest < y + ry)
            makeBoxRow(++newest);
        const uint32_t* up = prefixOf(y);
        const uint32_t* lo = prefixOf(y + ry);
        const double* spreadUp = spreadOf(y);
        const double* spreadLo = spreadOf(y + ry);
        BYTE* d = ToolRow(dst, y);
        FacettedRowArgs row{spreadUp, spreadLo, {up, up, up}, {lo, lo, lo}, Channels, rx, w, area, work.pick.data(), d};
        if constexpr (Channels == 3)
            for (int c = 0; c < 3; ++c) {
                row.up[c] = up + size_t(2 + c) * len;
                row.lo[c] = lo + size_t(2 + c) * len;
            }
        FacettedRow(row);
    }
}

} // namespace

int RunFacettedEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolWindow window = ReadToolWindow(values, valueCount, 15);
    Workspace& work = ThreadWorkspace();
    if (source.View().bytesPerPixel == 3)
        Run<3>(source.View(), dst, window, work);
    else
        Run<1>(source.View(), dst, window, work);
    return 0;
}
