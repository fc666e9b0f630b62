// Each column keeps, over the window's rows, the count and the channel sums of its samples in
// each coarse bin of 16 brightness levels, and at every level v the same of its samples from the
// start of v's coarse bin up to v (so a sample entering or leaving changes one bin and a run of
// levels). The window's coarse bins slide along the row exactly. A pixel's band of brightness is
// whole coarse bins less the part of the first below the band and the part of the last above
// it; each part is the window's value at one level, summed over the window's columns from
// prefix sums over runs of columns, rebuilt for each row, and the few columns between a run's
// edge and the window's.
#include "lib/Zuapi/tools/GrahamByLevels.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/GrahamByLevels.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/aligned_allocator.h"
#include "hwy/cache_control.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace grahamlevels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using namespace hosttools;

constexpr int kBinLevels = 16;
constexpr int kBins = 256 / kBinLevels;
constexpr int kRun = 16; // columns summed together

#if HWY_TARGET != HWY_SCALAR
// block[i] += add[i] for the lanes from firstLane on; blockLen is a multiple of the vector's lanes.
template <class D, class V = hn::Vec<D>, typename T = hn::TFromD<D>>
HWY_INLINE void AddFrom(D d, T* HWY_RESTRICT block, int firstLane, int blockLen, V add)
{
    const int n = int(hn::Lanes(d));
    int i = firstLane / n * n;
    hn::Store(hn::Add(hn::Load(d, block + i), hn::IfThenZeroElse(hn::FirstN(d, size_t(firstLane - i)), add)), d,
        block + i);
    for (i += n; i < blockLen; i += n)
        hn::Store(hn::Add(hn::Load(d, block + i), add), d, block + i);
}
#endif

template <int Channels>
class Levels {
public:
    static constexpr int P = 1 + Channels; // the count, then the sum of each channel
    static constexpr int kLevelLen = 256 * P;
    static constexpr int kBinLen = kBinLevels * P;
    static constexpr int kCoarseLen = kBins * P;

    Levels(const ToolImageView& src, const std::vector<BYTE>& luma, ToolWindow window)
        : m_src(src), m_luma(luma), m_w(src.width), m_rx(window.rx), m_runs((src.width + kRun - 1) / kRun),
          m_cols(hwy::AllocateAligned<uint16_t>(size_t(m_runs) * kRun * kLevelLen)),
          m_runSums(hwy::AllocateAligned<uint32_t>(size_t(m_runs) * kLevelLen)),
          m_prefix(hwy::AllocateAligned<uint32_t>(size_t(m_runs + 1) * kLevelLen)),
          m_coarse(size_t(m_w) * kCoarseLen, 0u)
    {
        std::fill_n(m_cols.get(), size_t(m_runs) * kRun * kLevelLen, uint16_t(0));
        std::fill_n(m_runSums.get(), size_t(m_runs) * kLevelLen, 0u);
        std::fill_n(m_prefix.get(), size_t(kLevelLen), 0u);
    }

    // Takes one image row's samples out of every column and puts another's in; -1: none.
    void ChangeRows(int outRow, int inRow)
    {
        const size_t w = size_t(m_w);
        const BYTE* pOut = outRow < 0 ? nullptr : ToolRow(m_src, outRow);
        const BYTE* pIn = inRow < 0 ? nullptr : ToolRow(m_src, inRow);
        const BYTE* lOut = m_luma.data() + size_t(std::max(outRow, 0)) * w;
        const BYTE* lIn = m_luma.data() + size_t(std::max(inRow, 0)) * w;
        for (int x = 0; x < m_w; ++x) {
            // The bins a few columns on are far apart in memory: ask for them early.
            if (x + kAhead < m_w) {
                if (pOut)
                    Prefetch(x + kAhead, lOut[x + kAhead]);
                if (pIn)
                    Prefetch(x + kAhead, lIn[x + kAhead]);
            }
            if (pOut)
                Change<true>(x, lOut[x], pOut + x * Channels);
            if (pIn)
                Change<false>(x, lIn[x], pIn + x * Channels);
        }
    }

    void RebuildPrefix()
    {
        const hn::ScalableTag<uint32_t> d;
        const int n = int(hn::Lanes(d));
        for (int j = 0; j < m_runs; ++j) {
            const uint32_t* from = m_prefix.get() + size_t(j) * kLevelLen;
            const uint32_t* run = m_runSums.get() + size_t(j) * kLevelLen;
            uint32_t* to = m_prefix.get() + size_t(j + 1) * kLevelLen;
            for (int i = 0; i < kLevelLen; i += n)
                hn::Store(hn::Add(hn::Load(d, from + i), hn::Load(d, run + i)), d, to + i);
        }
    }

    void Row(int y, int close, BYTE* out)
    {
        const int w = m_w, rx = m_rx;
        uint32_t kc[kCoarseLen];
        SumColumns<kCoarseLen>(kc, m_coarse.data(), static_cast<const uint32_t*>(nullptr), -rx, rx, w);
        const BYTE* lrow = m_luma.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            if (x > 0) {
                const int leaving = ClampIndex(x - 1 - rx, w), entering = ClampIndex(x + rx, w);
                if (leaving != entering)
                    SlideBins<kCoarseLen>(kc, CoarseAt(entering), CoarseAt(leaving));
            }
            const int centre = lrow[x];
            const int lo = std::max(0, centre - close), hi = std::min(255, centre + close);
            Planes sum{};
            for (int b = lo / kBinLevels; b <= hi / kBinLevels; ++b)
                sum.Add(kc + b * P);
            if (lo % kBinLevels != 0)
                sum.Sub(WindowAt(x, lo - 1).v);
            if (hi % kBinLevels != kBinLevels - 1) {
                sum.Add(WindowAt(x, hi).v);
                sum.Sub(kc + hi / kBinLevels * P);
            }
            const uint32_t* s = sum.v;
            const uint32_t count = s[0];
            for (int c = 0; c < Channels; ++c)
                out[x * Channels + c] = BYTE((s[c + 1] + count / 2) / count);
        }
    }

private:
    // The count and the channel sums of a set of samples; unsigned, wrapping harmlessly in between.
    struct Planes {
        uint32_t v[P];
        void Add(const uint32_t* a)
        {
            for (int i = 0; i < P; ++i)
                v[i] += a[i];
        }
        void Sub(const uint32_t* a)
        {
            for (int i = 0; i < P; ++i)
                v[i] -= a[i];
        }
        void AddColumn(const uint16_t* a, uint32_t times = 1)
        {
            for (int i = 0; i < P; ++i)
                v[i] += times * a[i];
        }
        void SubColumn(const uint16_t* a)
        {
            for (int i = 0; i < P; ++i)
                v[i] -= a[i];
        }
    };

    const uint32_t* CoarseAt(int x) const { return m_coarse.data() + size_t(x) * kCoarseLen; }

    static constexpr int kAhead = 8;

    void Prefetch(int x, int level) const
    {
        const size_t at = size_t(level / kBinLevels) * kBinLen;
        const uint16_t* col = m_cols.get() + size_t(x) * kLevelLen + at;
        hwy::Prefetch(col);
        hwy::Prefetch(col + kBinLen - 1);
        hwy::Prefetch(m_runSums.get() + size_t(x / kRun) * kLevelLen + at);
    }

    template <bool Remove>
    void Change(int x, int level, const BYTE* p)
    {
        const int bin = level / kBinLevels, firstLane = level % kBinLevels * P;
        uint32_t* coarse = m_coarse.data() + size_t(x) * kCoarseLen + size_t(bin) * P;
        uint16_t* col = m_cols.get() + size_t(x) * kLevelLen + size_t(bin) * kBinLen;
        uint32_t* run = m_runSums.get() + size_t(x / kRun) * kLevelLen + size_t(bin) * kBinLen;
        const uint32_t sign = Remove ? ~0u : 1u;
        coarse[0] += sign;
        for (int c = 0; c < Channels; ++c)
            coarse[c + 1] += sign * p[c];
#if HWY_TARGET == HWY_SCALAR
        for (int i = firstLane; i < kBinLen; ++i) {
            const uint32_t add = i % P == 0 ? sign : sign * p[i % P - 1];
            col[i] = uint16_t(col[i] + add);
            run[i] += add;
        }
#else
        // The count and the channel values as 16-bit lanes, repeated over the vector.
        using D16 = hn::CappedTag<uint16_t, 32>;
        const D16 d16;
        const hn::Rebind<uint32_t, hn::Half<D16>> d32;
        uint64_t lanes = 1;
        for (int c = 0; c < Channels; ++c)
            lanes |= uint64_t(p[c]) << (16 * (c + 1));
        if (P == 2)
            lanes |= lanes << 32;
        auto add16 = hn::BitCast(d16, hn::Set(hn::Repartition<uint64_t, D16>(), lanes));
        auto add32 = hn::PromoteTo(d32, hn::LowerHalf(add16));
        if (Remove) {
            add16 = hn::Sub(hn::Zero(d16), add16);
            add32 = hn::Sub(hn::Zero(d32), add32);
        }
        AddFrom(d16, col, firstLane, kBinLen, add16);
        AddFrom(d32, run, firstLane, kBinLen, add32);
#endif
    }

    const uint16_t* ColumnAt(int x, int v) const { return m_cols.get() + size_t(x) * kLevelLen + size_t(v) * P; }
    const uint32_t* PrefixEdge(int j, int v) const { return m_prefix.get() + size_t(j) * kLevelLen + size_t(v) * P; }

    // Columns 0 .. end-1 at level v, from the nearer run edge.
    Planes PrefixAt(int end, int v) const
    {
        const int j = end / kRun, past = end - j * kRun;
        Planes acc;
        if (past <= kRun / 2) {
            std::copy_n(PrefixEdge(j, v), P, acc.v);
            for (int x = j * kRun; x < end; ++x)
                acc.AddColumn(ColumnAt(x, v));
        } else {
            std::copy_n(PrefixEdge(j + 1, v), P, acc.v);
            for (int x = end; x < (j + 1) * kRun; ++x) // columns past the image are zero
                acc.SubColumn(ColumnAt(x, v));
        }
        return acc;
    }

    // The window's samples centred on column x from the start of v's coarse bin up to v.
    Planes WindowAt(int x, int v) const
    {
        const int first = x - m_rx, last = x + m_rx;
        Planes sum = PrefixAt(std::min(last, m_w - 1) + 1, v);
        sum.Sub(PrefixAt(std::max(first, 0), v).v);
        if (first < 0)
            sum.AddColumn(ColumnAt(0, v), uint32_t(-first));
        if (last >= m_w)
            sum.AddColumn(ColumnAt(m_w - 1, v), uint32_t(last - m_w + 1));
        return sum;
    }

    const ToolImageView& m_src;
    const std::vector<BYTE>& m_luma;
    const int m_w, m_rx, m_runs;
    hwy::AlignedFreeUniquePtr<uint16_t[]> m_cols;    // [column][level][plane], columns padded to whole runs
    hwy::AlignedFreeUniquePtr<uint32_t[]> m_runSums; // [run][level][plane]
    hwy::AlignedFreeUniquePtr<uint32_t[]> m_prefix;  // [run edge][level][plane]: the runs before it
    std::vector<uint32_t> m_coarse;                  // [column][coarse bin][plane]
};

template <int Channels>
void RunLevels(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow window, int close)
{
    Levels<Channels> levels(src, luma, window);
    const int h = src.height;
    for (int dy = -window.ry; dy <= window.ry; ++dy)
        levels.ChangeRows(-1, ClampIndex(dy, h));
    for (int y = 0; y < h; ++y) {
        if (y > 0) {
            const int outRow = ClampIndex(y - 1 - window.ry, h), inRow = ClampIndex(y + window.ry, h);
            if (outRow != inRow)
                levels.ChangeRows(outRow, inRow);
        }
        levels.RebuildPrefix();
        levels.Row(y, close, ToolRow(dst, y));
    }
}

void Run(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow window, int close)
{
    if (src.bytesPerPixel == 3)
        RunLevels<3>(src, luma, dst, window, close);
    else
        RunLevels<1>(src, luma, dst, window, close);
}

} // namespace HWY_NAMESPACE
} // namespace grahamlevels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grahamlevels {
HWY_EXPORT(Run);
} // namespace grahamlevels

void GrahamByLevels(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst,
    hosttools::ToolWindow window, int close)
{
    HWY_DYNAMIC_DISPATCH(grahamlevels::Run)(src, luma, dst, window, close);
}
#endif
