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

HWY_INLINE void AddBins(Bins& s, const Bins& c)
{
    for (int i = 0; i < kParts; ++i)
        s.p[i] = hn::Add(s.p[i], c.p[i]);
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

// s, or t where the mask's lanes are set.
HWY_INLINE Bins Pick(const uint16_t* mask, const Bins& s, const Bins& t)
{
    Bins b;
    for (int i = 0; i < kParts; ++i)
        b.p[i] = hn::IfVecThenElse(hn::LoadU(D16(), mask + i * kPartBins), t.p[i], s.p[i]);
    return b;
}

// The sum of columns a..b (a <= b), columns outside 0..width-1 repeating the edge ones.
HWY_INLINE Bins SumColumns(const uint8_t* cols, std::ptrdiff_t stride, int a, int b, int width)
{
    Bins s = NoBins();
    if (a < 0)
        AddTimes(s, Widen(cols), std::min(b, -1) - a + 1);
    if (b >= width)
        AddTimes(s, Widen(cols + (width - 1) * stride), b - std::max(a, width) + 1);
    // Four sums side by side, so that the additions need not wait on each other.
    Bins part[4] = {s, NoBins(), NoBins(), NoBins()};
    int x = std::max(a, 0);
    const int last = std::min(b, width - 1);
    for (; x + 3 <= last; x += 4)
        for (int j = 0; j < 4; ++j)
            AddBins(part[j], Widen(cols + (x + j) * stride));
    for (; x <= last; ++x)
        AddBins(part[0], Widen(cols + x * stride));
    for (int j = 1; j < 4; ++j)
        AddBins(part[0], part[j]);
    return part[0];
}

// Row k: all ones in the bins from k up, the running counts that a sample in bin k is in.
struct StepRows {
    uint8_t ones[kMedianCoarseBins * kMedianBlockBins];
    constexpr StepRows() : ones()
    {
        for (int k = 0; k < kMedianCoarseBins; ++k)
            for (int i = k; i < kMedianBlockBins; ++i)
                ones[k * kMedianBlockBins + i] = 0xFF;
    }
};
HWY_ALIGN constexpr StepRows kStepRows;

// A sample counted in adds one to its column's running counts from its bin up: subtracting its
// step row (all-ones bytes, -1) does that, and adding it drops a sample. `times` samples at
// once (only when none is dropped) add the row masked to that count.
template <bool Drop>
void ChangeRows(const MedianColumns& c, const uint8_t* in, int times, const uint8_t* out, int step)
{
    const hn::CappedTag<uint8_t, kMedianBlockBins> d;
    const auto n = hn::Set(d, uint8_t(times));
    uint8_t* const coarse = c.coarse;
    uint8_t* const fine = c.fine;
    const uint8_t* const steps = kStepRows.ones;
    const int w = c.width;
    for (int x = 0; x < w; ++x) {
        uint8_t* cx = coarse + std::ptrdiff_t(x) * kMedianCoarseBins;
        uint8_t* fx = fine + std::ptrdiff_t(x) * kMedianFineBins;
        const int vi = in[std::ptrdiff_t(x) * step];
        // A sample's coarse bin's step row, its fine block and that block's step row.
        const uint8_t* coarseIn = steps + (vi & 0xF0);
        uint8_t* blockIn = fx + (vi & 0xF0);
        const uint8_t* fineIn = steps + ((vi & 15) << 4);
        if (Drop) {
            const int vo = out[std::ptrdiff_t(x) * step];
            const uint8_t* coarseOut = steps + (vo & 0xF0);
            uint8_t* blockOut = fx + (vo & 0xF0);
            const uint8_t* fineOut = steps + ((vo & 15) << 4);
            for (size_t i = 0; i < size_t(kMedianBlockBins); i += hn::Lanes(d)) {
                const auto k = hn::Sub(hn::Add(hn::LoadU(d, cx + i), hn::LoadU(d, coarseOut + i)), hn::LoadU(d, coarseIn + i));
                hn::StoreU(k, d, cx + i);
                hn::StoreU(hn::Sub(hn::LoadU(d, blockIn + i), hn::LoadU(d, fineIn + i)), d, blockIn + i);
                // blockOut may be blockIn: read after the store.
                hn::StoreU(hn::Add(hn::LoadU(d, blockOut + i), hn::LoadU(d, fineOut + i)), d, blockOut + i);
            }
        } else {
            for (size_t i = 0; i < size_t(kMedianBlockBins); i += hn::Lanes(d)) {
                hn::StoreU(hn::Add(hn::LoadU(d, cx + i), hn::And(hn::LoadU(d, coarseIn + i), n)), d, cx + i);
                hn::StoreU(hn::Add(hn::LoadU(d, blockIn + i), hn::And(hn::LoadU(d, fineIn + i), n)), d, blockIn + i);
            }
        }
    }
}

void Change(const MedianColumns& c, const uint8_t* in, int times, const uint8_t* out, int step)
{
    if (out)
        ChangeRows<true>(c, in, times, out, step);
    else
        ChangeRows<false>(c, in, times, out, step);
}

// Fine blocks out of the two slots of the row's pass: block b was last brought to the window
// centred on upTo[b] (-1: never).
struct KeptBlocks {
    HWY_ALIGN uint16_t counts[kMedianCoarseBins][kMedianBlockBins];
    int upTo[kMedianCoarseBins];
};

// Block b of the window centred on x: one needed again soon slides column by column from where
// it was kept; else it is summed afresh.
HWY_NOINLINE Bins CatchUp(const MedianColumnRowArgs& a, KeptBlocks& kept, int b, int x)
{
    const int w = a.cols.width, rx = a.rx, from = kept.upTo[b];
    const uint8_t* cols = a.cols.fine + b * kMedianBlockBins;
    if (from < 0 || x - from > rx)
        return SumColumns(cols, kMedianFineBins, x - rx, x + rx, w);
    Bins k = LoadBins(kept.counts[b]);
    for (int t = from + 1; t <= x; ++t)
        Slide(k, cols + std::ptrdiff_t(hosttools::ClampIndex(t + rx, w)) * kMedianFineBins,
            cols + std::ptrdiff_t(hosttools::ClampIndex(t - 1 - rx, w)) * kMedianFineBins);
    return k;
}

// Masks that pick slot 0 or slot 1.
HWY_ALIGN constexpr uint16_t kSlotMasks[2][kMedianBlockBins] = {{},
    {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
        0xFFFF, 0xFFFF}};

// Pixels a row's two passes take in turn: few enough that the first's results stay at hand.
constexpr int kChunk = 64;
// A pixel's row of the coarse pass: a 0, then the running counts, within one cache line.
constexpr int kBelowStride = 2 * kMedianCoarseBins;

void Run(const MedianColumnRowArgs& a)
{
    const int w = a.cols.width;
    const uint32_t half = a.half;
    const uint32_t* coarseIn = a.work->coarseIn.data();
    const uint32_t* coarseOut = a.work->coarseOut.data();
    const uint32_t* fineIn = a.work->fineIn.data();
    const uint32_t* fineOut = a.work->fineOut.data();
    const uint8_t* coarse = a.cols.coarse;
    const uint8_t* fine = a.cols.fine;
    uint8_t* out = a.out;
    const std::ptrdiff_t step = a.step;

    // First the coarse bin of each pixel's median, with the window's coarse running counts
    // (after a 0 each, so that entry b counts the samples under bin b); then the fine blocks.
    // Apart, neither pass waits on the other's long chains of steps. Each starts from the
    // window centred on -1, so that every pixel slides.
    alignas(64) uint16_t below[kChunk * kBelowStride] = {};
    uint16_t bins[kChunk];
    Bins kc = SumColumns(coarse, kMedianCoarseBins, -1 - a.rx, a.rx - 1, w);

    // The medians mostly stay within two blocks for long runs (on either side of a block's
    // edge, or of an edge in the picture): those two slide along the row, so that the block a
    // pixel needs is picked without a branch. The slot used less recently takes any other
    // block, and its own is kept for later.
    KeptBlocks kept;
    std::fill(kept.upTo, kept.upTo + kMedianCoarseBins, -1);
    int8_t slotOf[kMedianCoarseBins];
    std::fill(slotOf, slotOf + kMedianCoarseBins, int8_t(-1));
    int ids[2] = {0, 1};
    Bins k0 = NoBins(), k1 = NoBins();
    const uint8_t* cols0 = fine;
    const uint8_t* cols1 = fine;
    int recent = 0;

    for (int x0 = 0; x0 < w; x0 += kChunk) {
        const int n = std::min(kChunk, w - x0);
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            Slide(kc, coarse + coarseIn[x], coarse + coarseOut[x]);
            StoreBins(kc, below + i * kBelowStride + 1);
            bins[i] = uint16_t(AtMost(kc, half));
        }
        if (x0 == 0) {
            ids[0] = bins[0];
            ids[1] = ids[0] + 1 < kMedianCoarseBins ? ids[0] + 1 : ids[0] - 1;
            slotOf[ids[0]] = 0;
            slotOf[ids[1]] = 1;
            k0 = CatchUp(a, kept, ids[0], -1);
            k1 = CatchUp(a, kept, ids[1], -1);
            cols0 = fine + ids[0] * kMedianBlockBins;
            cols1 = fine + ids[1] * kMedianBlockBins;
        }
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            const size_t in = fineIn[x], gone = fineOut[x];
            Slide(k0, cols0 + in, cols0 + gone);
            Slide(k1, cols1 + in, cols1 + gone);
            const int b = bins[i];
            const uint32_t under = below[i * kBelowStride + b];
            int slot = slotOf[b];
            if (HWY_UNLIKELY(slot < 0)) {
                slot = 1 - recent;
                const int evicted = ids[slot];
                kept.upTo[evicted] = x;
                slotOf[evicted] = -1;
                ids[slot] = b;
                slotOf[b] = int8_t(slot);
                if (slot) {
                    StoreBins(k1, kept.counts[evicted]);
                    k1 = CatchUp(a, kept, b, x);
                    cols1 = fine + b * kMedianBlockBins;
                } else {
                    StoreBins(k0, kept.counts[evicted]);
                    k0 = CatchUp(a, kept, b, x);
                    cols0 = fine + b * kMedianBlockBins;
                }
            }
            recent = slot;
            const int v = AtMost(Pick(kSlotMasks[slot], k0, k1), half - under);
            out[std::ptrdiff_t(x) * step] = uint8_t(b * kMedianBlockBins + v);
        }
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

void MedianColumnsChange(const MedianColumns& cols, const uint8_t* in, int times, const uint8_t* out, int step)
{
    HWY_DYNAMIC_DISPATCH(mediancolumns::Change)(cols, in, times, out, step);
}

void MedianRowWork::Prepare(int width, int rx)
{
    for (std::vector<uint32_t>* v : {&coarseIn, &coarseOut, &fineIn, &fineOut})
        v->resize(size_t(width));
    for (int x = 0; x < width; ++x) {
        const uint32_t in = uint32_t(hosttools::ClampIndex(x + rx, width));
        const uint32_t out = uint32_t(hosttools::ClampIndex(x - 1 - rx, width));
        coarseIn[size_t(x)] = in * kMedianCoarseBins;
        coarseOut[size_t(x)] = out * kMedianCoarseBins;
        fineIn[size_t(x)] = in * kMedianFineBins;
        fineOut[size_t(x)] = out * kMedianFineBins;
    }
}

void MedianColumnRow(const MedianColumnRowArgs& args)
{
    HWY_DYNAMIC_DISPATCH(mediancolumns::Run)(args);
}
#endif
