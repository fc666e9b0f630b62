#include "lib/Zuapi/tools/MedianColumnRow.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>
#include <cstddef>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/MedianColumnRow.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace mediancolumns {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// 16 bins of 16-bit counts, in as few vectors as the target holds them. A window holds at most
// 201 * 201 samples, so its counts fit; in between they wrap harmlessly.
#if HWY_TARGET == HWY_SCALAR
constexpr int kParts = kMedianBlockBins;
using D16 = hn::FixedTag<uint16_t, 1>;
#elif HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
constexpr int kParts = 1;
using D16 = hn::Full256<uint16_t>;
#else
constexpr int kParts = 2;
using D16 = hn::FixedTag<uint16_t, 8>;
#endif
using D8 = hn::Rebind<uint8_t, D16>;
using V = hn::Vec<D16>;
constexpr int kPartBins = kMedianBlockBins / kParts;

struct Bins {
    V p[kParts];
};

HWY_INLINE Bins NoBins()
{
    Bins b;
    for (V& v : b.p)
        v = hn::Zero(D16());
    return b;
}

HWY_INLINE Bins Widen(const uint8_t* p)
{
    Bins b;
    for (int i = 0; i < kParts; ++i)
        b.p[i] = hn::PromoteTo(D16(), hn::LoadU(D8(), p + i * kPartBins));
    return b;
}

HWY_INLINE Bins LoadBins(const uint16_t* p)
{
    Bins b;
    for (int i = 0; i < kParts; ++i)
        b.p[i] = hn::LoadU(D16(), p + i * kPartBins);
    return b;
}

HWY_INLINE void StoreBins(const Bins& b, uint16_t* p)
{
    for (int i = 0; i < kParts; ++i)
        hn::StoreU(b.p[i], D16(), p + i * kPartBins);
}

// s += c * n.
HWY_INLINE void AddTimes(Bins& s, const Bins& c, int n)
{
    const V times = hn::Set(D16(), uint16_t(n));
    for (int i = 0; i < kParts; ++i)
        s.p[i] = hn::Add(s.p[i], hn::Mul(c.p[i], times));
}

// acc += the columns at in - those at out.
HWY_INLINE void Slide(Bins& acc, const uint8_t* in, const uint8_t* out)
{
    const Bins i = Widen(in), o = Widen(out);
    for (int k = 0; k < kParts; ++k)
        acc.p[k] = hn::Sub(hn::Add(acc.p[k], i.p[k]), o.p[k]);
}

// How many of the running counts are at most limit.
HWY_INLINE int AtMost(const Bins& counts, uint32_t limit)
{
    const D16 d;
    const V lim = hn::Set(d, uint16_t(limit)), zero = hn::Zero(d);
    size_t n = 0;
    for (const V& v : counts.p)
        n += hn::CountTrue(d, hn::Eq(hn::SaturatedSub(v, lim), zero));
    return int(n);
}

// s, or t when second.
HWY_INLINE Bins Pick(bool second, const Bins& s, const Bins& t)
{
    const D16 d;
    const auto m = hn::MaskFromVec(hn::Set(d, uint16_t(second ? 0xFFFF : 0)));
    Bins b;
    for (int i = 0; i < kParts; ++i)
        b.p[i] = hn::IfThenElse(m, t.p[i], s.p[i]);
    return b;
}

// The sum of columns a..b (a <= b), columns outside 0..width-1 repeating the edge ones.
HWY_INLINE Bins SumColumns(const uint8_t* cols, int a, int b, int width)
{
    Bins s = NoBins();
    if (a < 0)
        AddTimes(s, Widen(cols), std::min(b, -1) - a + 1);
    if (b >= width)
        AddTimes(s, Widen(cols + std::ptrdiff_t(width - 1) * kMedianBlockBins), b - std::max(a, width) + 1);
    for (int x = std::max(a, 0), last = std::min(b, width - 1); x <= last; ++x)
        AddTimes(s, Widen(cols + std::ptrdiff_t(x) * kMedianBlockBins), 1);
    return s;
}

// Bytes from kSteps + 16 - k: 1 in the bins from k up, the running counts a sample in bin k is in.
HWY_ALIGN constexpr uint8_t kSteps[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1};

// bins += the running counts of a sample in bin k (Sign 1) or -= them (Sign -1).
template <int Sign>
HWY_INLINE void Count(uint8_t* bins, int k)
{
    const hn::CappedTag<uint8_t, kMedianBlockBins> d;
    for (size_t i = 0; i < size_t(kMedianBlockBins); i += hn::Lanes(d)) {
        const auto have = hn::LoadU(d, bins + i), step = hn::LoadU(d, kSteps + kMedianBlockBins - k + i);
        hn::StoreU(Sign > 0 ? hn::Add(have, step) : hn::Sub(have, step), d, bins + i);
    }
}

void Change(const MedianColumns& c, const uint8_t* in, const uint8_t* out, int step)
{
    const std::ptrdiff_t blockStride = std::ptrdiff_t(c.width) * kMedianBlockBins;
    for (int x = 0; x < c.width; ++x) {
        const std::ptrdiff_t at = std::ptrdiff_t(x) * kMedianBlockBins;
        const int vi = in[std::ptrdiff_t(x) * step];
        Count<1>(c.coarse + at, vi >> 4);
        Count<1>(c.fine + (vi >> 4) * blockStride + at, vi & 15);
        if (out) {
            const int vo = out[std::ptrdiff_t(x) * step];
            Count<-1>(c.coarse + at, vo >> 4);
            Count<-1>(c.fine + (vo >> 4) * blockStride + at, vo & 15);
        }
    }
}

void Run(const MedianColumnRowArgs& a)
{
    const int w = a.cols.width, rx = a.rx;
    const uint32_t half = a.half;
    auto at = [](const uint8_t* cols, int x) { return cols + std::ptrdiff_t(x) * kMedianBlockBins; };
    auto blockCols = [&a, w](int b) { return a.cols.fine + std::ptrdiff_t(b) * w * kMedianBlockBins; };

    // First the coarse bin of every pixel's median, with the window's coarse running counts
    // (after a 0 each, so that entry b counts the samples under bin b); then the fine blocks.
    // Apart, neither pass waits on the other's long chains of steps.
    uint16_t* below = a.work;
    uint16_t* bins = a.work + std::ptrdiff_t(w) * kMedianWorkStride;
    Bins kc = SumColumns(a.cols.coarse, -rx, rx, w);
    for (int x = 0; x < w; ++x) {
        if (x > 0)
            Slide(kc, at(a.cols.coarse, hosttools::ClampIndex(x + rx, w)),
                at(a.cols.coarse, hosttools::ClampIndex(x - 1 - rx, w)));
        StoreBins(kc, below + std::ptrdiff_t(x) * kMedianWorkStride + 1);
        bins[x] = uint16_t(AtMost(kc, half));
    }

    // Blocks out of the two slots below: block b was last brought to the window centred on
    // upTo[b] (-1: never). One needed again soon slides column by column; else it is summed
    // afresh.
    HWY_ALIGN uint16_t kept[kMedianCoarseBins][kMedianBlockBins] = {};
    int upTo[kMedianCoarseBins];
    std::fill(upTo, upTo + kMedianCoarseBins, -1);
    auto catchUp = [&](int b, int x) {
        const uint8_t* cols = blockCols(b);
        if (upTo[b] < 0 || x - upTo[b] > rx)
            return SumColumns(cols, x - rx, x + rx, w);
        Bins k = LoadBins(kept[b]);
        for (int t = upTo[b] + 1; t <= x; ++t)
            Slide(k, at(cols, hosttools::ClampIndex(t + rx, w)), at(cols, hosttools::ClampIndex(t - 1 - rx, w)));
        return k;
    };
    // The medians mostly stay within two blocks for long runs (on either side of a block's
    // edge, or of an edge in the picture): those two slide along the row, so that the block a
    // pixel needs is picked without a branch.
    int id0 = bins[0];
    int id1 = id0 + 1 < kMedianCoarseBins ? id0 + 1 : id0 - 1;
    Bins k0 = catchUp(id0, 0), k1 = catchUp(id1, 0);
    bool recentIs1 = false;
    for (int x = 0; x < w; ++x) {
        if (x > 0) {
            const int in = hosttools::ClampIndex(x + rx, w), out = hosttools::ClampIndex(x - 1 - rx, w);
            Slide(k0, at(blockCols(id0), in), at(blockCols(id0), out));
            Slide(k1, at(blockCols(id1), in), at(blockCols(id1), out));
        }
        const int b = bins[x];
        const uint32_t under = below[std::ptrdiff_t(x) * kMedianWorkStride + b];
        if (HWY_UNLIKELY((b != id0) & (b != id1))) {
            // The slot used less recently takes the block; its own is kept for later.
            auto replace = [&](Bins& k, int& id) {
                StoreBins(k, kept[id]);
                upTo[id] = x;
                k = catchUp(b, x);
                id = b;
            };
            if (recentIs1)
                replace(k0, id0);
            else
                replace(k1, id1);
        }
        recentIs1 = b == id1;
        const int v = AtMost(Pick(recentIs1, k0, k1), half - under);
        a.out[std::ptrdiff_t(x) * a.step] = uint8_t(b * kMedianBlockBins + v);
    }
}

} // namespace HWY_NAMESPACE
} // namespace mediancolumns
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace mediancolumns {
HWY_EXPORT(Change);
HWY_EXPORT(Run);
} // namespace mediancolumns

void MedianColumnsChange(const MedianColumns& cols, const uint8_t* in, const uint8_t* out, int step)
{
    HWY_DYNAMIC_DISPATCH(mediancolumns::Change)(cols, in, out, step);
}

void MedianColumnRow(const MedianColumnRowArgs& args)
{
    HWY_DYNAMIC_DISPATCH(mediancolumns::Run)(args);
}
#endif
