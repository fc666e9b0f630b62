// Each column keeps, over the window's rows, the count and the channel sums of its samples at
// every brightness level v, summed from the start of v's coarse bin of 16 levels up to v, and
// the same of the whole bins below each bin (so a sample entering or leaving changes one bin's
// run of levels and one run of bins). Runs of 8 columns keep the same sums of their columns.
//
// The samples of columns 0 .. p-1 at levels up to e are the whole bins below e's bin, summed
// along the row as it is walked, plus e's bin up to e: prefix sums over the runs before the
// run edge nearest p and the few columns between that edge and p. A pixel's band is that
// value at its window's right end less the same at its left end, each at the band's top level
// less the level below its bottom; both levels are read at once, at the same columns. Every
// value is read when the walk along the row reaches the column it ends at, just after the
// column's samples have moved to the row's window, so the row's working set is a few columns
// and one prefix entry. Rows run in blocks, each a few runs behind the row above, so that a
// column's sums serve the block's rows while they are in the nearer caches.
#include "lib/Zuapi/tools/GrahamPairedEnds.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/GrahamPairedEnds.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/aligned_allocator.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace grahampaired {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using namespace hosttools;

constexpr int kBinLevels = 16;
constexpr int kBins = 256 / kBinLevels;
constexpr int kRun = 8;            // columns summed together
constexpr int kSingles = kRun / 2; // columns at most between a position and its nearest run edge
constexpr int kBlockRows = 4;      // rows walked together
constexpr int kLag = 2;            // runs a row stays behind the row above: those the row above still reads

// The count and the channel sums of a set of samples; unsigned, wrapping harmlessly in
// between. One vector where the machine has them.
template <int P>
struct Planes {
#if HWY_TARGET == HWY_SCALAR
    uint32_t v[P];
    static Planes Broadcast(uint32_t k)
    {
        Planes r;
        std::fill_n(r.v, P, k);
        return r;
    }
    static Planes Load(const uint32_t* a)
    {
        Planes r;
        std::copy_n(a, P, r.v);
        return r;
    }
    static Planes Column(const uint16_t* a)
    {
        Planes r;
        std::copy_n(a, P, r.v);
        return r;
    }
    void Store(uint32_t* a) const { std::copy_n(v, P, a); }
    void StoreColumn(uint16_t* a) const { std::copy_n(v, P, a); }
    template <class Op>
    Planes With(Planes o, Op op) const
    {
        Planes r;
        for (int i = 0; i < P; ++i)
            r.v[i] = op(v[i], o.v[i]);
        return r;
    }
    Planes operator+(Planes o) const { return With(o, [](uint32_t a, uint32_t b) { return a + b; }); }
    Planes operator-(Planes o) const { return With(o, [](uint32_t a, uint32_t b) { return a - b; }); }
    Planes operator&(Planes o) const { return With(o, [](uint32_t a, uint32_t b) { return a & b; }); }
    Planes operator*(Planes o) const { return With(o, [](uint32_t a, uint32_t b) { return a * b; }); }
#else
    using D = hn::FixedTag<uint32_t, P>;
    hn::Vec<D> v;
    static Planes Broadcast(uint32_t k) { return {hn::Set(D(), k)}; }
    static Planes Load(const uint32_t* a) { return {hn::LoadU(D(), a)}; }
    static Planes Column(const uint16_t* a) { return {hn::PromoteTo(D(), hn::LoadU(hn::FixedTag<uint16_t, P>(), a))}; }
    void Store(uint32_t* a) const { hn::StoreU(v, D(), a); }
    void StoreColumn(uint16_t* a) const
    {
        const hn::FixedTag<uint16_t, P> d16;
        hn::StoreU(hn::DemoteTo(d16, hn::BitCast(hn::RebindToSigned<D>(), v)), d16, a);
    }
    Planes operator+(Planes o) const { return {hn::Add(v, o.v)}; }
    Planes operator-(Planes o) const { return {hn::Sub(v, o.v)}; }
    Planes operator&(Planes o) const { return {hn::And(v, o.v)}; }
    Planes operator*(Planes o) const { return {v * o.v}; }
#endif
};

// The values at a band's top level and at the level below its bottom, `top` and `bottom` apart
// from the same base: two sets of planes, or one vector where it holds both.
template <int P, bool Wide>
struct Ends {
    Planes<P> top, bottom;
    static Ends Load(const uint32_t* a, size_t top, size_t bottom)
    {
        return {Planes<P>::Load(a + top), Planes<P>::Load(a + bottom)};
    }
    static Ends Column(const uint16_t* a, size_t top, size_t bottom)
    {
        return {Planes<P>::Column(a + top), Planes<P>::Column(a + bottom)};
    }
    Ends operator+(Ends o) const { return {top + o.top, bottom + o.bottom}; }
    Ends operator-(Ends o) const { return {top - o.top, bottom - o.bottom}; }
    Ends Times(uint32_t n) const
    {
        const Planes<P> k = Planes<P>::Broadcast(n);
        return {top * k, bottom * k};
    }
    // The samples of the band: bottomCounts is all ones, or zero when the band starts at level 0.
    Planes<P> Band(Planes<P> bottomCounts) const { return top - (bottom & bottomCounts); }
};

#if HWY_TARGET != HWY_SCALAR
template <int P>
struct Ends<P, true> {
    using D = hn::FixedTag<uint32_t, 2 * P>;
    using DH = hn::FixedTag<uint32_t, P>;
    using D16 = hn::FixedTag<uint16_t, 2 * P>;
    using DH16 = hn::FixedTag<uint16_t, P>;
    hn::Vec<D> v;
    static Ends Load(const uint32_t* a, size_t top, size_t bottom)
    {
        return {hn::Combine(D(), hn::LoadU(DH(), a + bottom), hn::LoadU(DH(), a + top))};
    }
    static Ends Column(const uint16_t* a, size_t top, size_t bottom)
    {
        return {hn::PromoteTo(D(), hn::Combine(D16(), hn::LoadU(DH16(), a + bottom), hn::LoadU(DH16(), a + top)))};
    }
    Ends operator+(Ends o) const { return {hn::Add(v, o.v)}; }
    Ends operator-(Ends o) const { return {hn::Sub(v, o.v)}; }
    Ends Times(uint32_t n) const { return {v * hn::Set(D(), n)}; }
    Planes<P> Band(Planes<P> bottomCounts) const
    {
        return {hn::Sub(hn::LowerHalf(DH(), v), hn::And(hn::UpperHalf(DH(), v), bottomCounts.v))};
    }
};
#endif

// Working memory kept by each thread between frames, grown as larger frames need it (a frame's
// column sums are about 2 MB: made afresh, their pages would be faulted in and zeroed each time).
struct Workspace {
    template <typename T>
    struct Buffer {
        hwy::AlignedFreeUniquePtr<T[]> p;
        size_t n = 0;
        T* Get(size_t need)
        {
            if (need > n) {
                p = hwy::AllocateAligned<T>(need);
                n = need;
            }
            return p.get();
        }
    };
    Buffer<uint16_t> cols, below;
    Buffer<uint32_t> runSums, prefix, belowSum, acc, levels;
};

template <int Channels>
class PairedEnds {
public:
    static constexpr int P = 1 + Channels;           // the count, then the sum of each channel
    static constexpr int kLevelLen = 256 * P;        // a column's or run's values at every level
    static constexpr int kBinLen = kBinLevels * P;   // ... in one bin
    static constexpr int kBelowLen = kBins * P;      // a column's whole bins below each bin
    static constexpr bool kWide = HWY_TARGET != HWY_SCALAR && 2 * P * 4 <= HWY_MAX_BYTES;
    using Pl = Planes<P>;
    using Pair = Ends<P, kWide>;

    PairedEnds(Workspace& work, const ToolImageView& src, const std::vector<BYTE>& luma, ToolWindow window, int close)
        : m_src(src), m_luma(luma), m_w(src.width), m_h(src.height), m_rx(window.rx), m_ry(window.ry),
          m_runs((src.width + kRun - 1) / kRun), m_lastChunk((src.width + kSingles - 1) / kRun),
          m_columns(size_t(m_runs) * kRun + kSingles),
          m_cols(work.cols.Get(m_columns * kLevelLen)), m_below(work.below.Get(m_columns * kBelowLen)),
          m_runSums(work.runSums.Get(size_t(m_runs) * kLevelLen)),
          m_prefix(work.prefix.Get(size_t(kBlockRows) * 2 * kLevelLen)),
          m_belowSum(work.belowSum.Get(size_t(kBlockRows) * kBelowLen)),
          m_acc(work.acc.Get(size_t(kBlockRows) * size_t(m_w) * P)), m_levels(work.levels.Get(256 * P))
    {
        // Fill writes every value of the image's columns; those past them stay zero.
        std::fill(m_cols + size_t(m_w) * kLevelLen, m_cols + m_columns * kLevelLen, uint16_t(0));
        std::fill(m_below + size_t(m_w) * kBelowLen, m_below + m_columns * kBelowLen, uint16_t(0));
        std::fill_n(m_runSums, size_t(m_runs) * kLevelLen, 0u);
        for (int level = 0; level < kBinLevels; ++level)
            for (int i = 0; i < kBinLen; ++i) {
                m_colMask[level][i] = i >= level * P ? 0xFFFF : 0;
                m_runMask[level][i] = i >= level * P ? ~0u : 0u;
            }
        for (int b = 0; b < kBins; ++b)
            for (int i = 0; i < kBelowLen; ++i)
                m_belowMask[b][i] = i >= (b + 1) * P ? 0xFFFF : 0;
        for (int centre = 0; centre < 256; ++centre) {
            const int lo = centre - close - 1, hi = std::min(255, centre + close), bottom = std::max(lo, 0);
            m_bands[centre] = Band{uint32_t(hi * P), uint32_t(bottom * P), uint32_t(hi / kBinLevels * P),
                uint32_t(bottom / kBinLevels * P), lo >= 0 ? ~0u : 0u};
        }
    }

    void Run(ToolImageView& dst)
    {
        Fill();
        for (int y0 = 0; y0 < m_h; y0 += kBlockRows) {
            const int rows = std::min(kBlockRows, m_h - y0);
            for (int r = 0; r < rows; ++r) {
                Row& row = m_rows[r];
                const int y = y0 + r;
                row.outRow = ClampIndex(y - 1 - m_ry, m_h);
                row.inRow = ClampIndex(y + m_ry, m_h);
                row.moved = y > 0 && row.outRow != row.inRow;
                row.luma = LumaRow(y);
                row.out = ToolRow(dst, y);
                row.prefix = m_prefix + size_t(r) * 2 * kLevelLen;
                row.belowSum = m_belowSum + size_t(r) * kBelowLen;
                row.acc = m_acc + size_t(r) * size_t(m_w) * P;
                std::fill_n(row.prefix, kLevelLen, 0u);
                std::fill_n(row.belowSum, kBelowLen, 0u);
            }
            for (int step = 0; step <= m_lastChunk + kLag * (rows - 1); ++step)
                for (int r = 0; r < rows; ++r) {
                    const int k = step - kLag * r;
                    if (k >= 0 && k <= m_lastChunk)
                        Chunk(m_rows[r], k);
                }
        }
    }

private:
    struct Row {
        int outRow, inRow;
        bool moved;
        const BYTE* luma;
        BYTE* out;
        uint32_t* prefix;   // [run edge & 1][level][plane]: the runs before that edge
        uint32_t* belowSum; // [bin][plane]: the columns walked so far, bins below each
        uint32_t* acc;      // [column][plane]: each pixel's band at its window's left end
    };

    const BYTE* LumaRow(int y) const { return m_luma.data() + size_t(y) * size_t(m_w); }
    uint16_t* ColumnAt(int x) const { return m_cols + size_t(x) * kLevelLen; }
    uint16_t* BelowAt(int x) const { return m_below + size_t(x) * kBelowLen; }
    uint32_t* RunAt(int j) const { return m_runSums + size_t(j) * kLevelLen; }

    // The window of the first row into every column: each column's samples counted by level,
    // then summed up each bin's levels and over the bins.
    void Fill()
    {
        uint32_t* const levels = m_levels;
        for (int x = 0; x < m_w; ++x) {
            std::fill_n(levels, 256 * P, 0u);
            for (int dy = -m_ry; dy <= m_ry; ++dy) {
                const int row = ClampIndex(dy, m_h);
                const BYTE* p = ToolRow(m_src, row) + x * Channels;
                uint32_t* q = levels + size_t(LumaRow(row)[x]) * P;
                q[0] += 1;
                for (int c = 0; c < Channels; ++c)
                    q[c + 1] += p[c];
            }
            uint16_t* col = ColumnAt(x);
            uint32_t* run = RunAt(x / kRun);
            uint16_t* below = BelowAt(x);
            Pl total = Pl::Broadcast(0);
            for (int b = 0; b < kBins; ++b) {
                Pl within = Pl::Broadcast(0);
                for (int i = b * kBinLen; i < (b + 1) * kBinLen; i += P) {
                    within = within + Pl::Load(levels + i);
                    within.StoreColumn(col + i);
                    (Pl::Load(run + i) + within).Store(run + i);
                }
                total.StoreColumn(below + b * P);
                total = total + within;
            }
        }
    }

    // Run k's columns into the row's window and the prefix entry after it; then the window ends
    // at the positions whose nearest run edge is k's.
    void Chunk(Row& row, int k)
    {
        const int c0 = k * kRun, c1 = std::min(c0 + kRun, m_w);
        if (row.moved)
            for (int x = c0; x < c1; ++x)
                Move(x, row.outRow, row.inRow);
        const uint32_t* prefix = row.prefix + size_t(k & 1) * kLevelLen;
        if (k < m_runs)
            NextPrefix(prefix, RunAt(k), row.prefix + size_t((k + 1) & 1) * kLevelLen);
        const int last = std::min(c0 + kSingles, m_w);
        for (int p = std::max(c0 - kSingles + 1, 0); p <= last; ++p) {
            WindowEnds(row, p, c0, prefix);
            if (p < m_w)
                AddBelow(row.belowSum, BelowAt(p));
        }
    }

    // The window ends at position p, `edge` the nearest run edge.
    void WindowEnds(Row& row, int p, int edge, const uint32_t* prefix)
    {
        const int w = m_w, rx = m_rx;
        if (p == 0) {
            // Left ends before the image: the first column repeated.
            for (int x = 0; x <= std::min(rx, w - 1); ++x) {
                const Band& band = m_bands[row.luma[x]];
                band.Of(Column(0, band).Times(uint32_t(rx - x))).Store(row.acc + size_t(x) * P);
            }
        } else if (p + rx < w) {
            const int x = p + rx;
            const Band& band = m_bands[row.luma[x]];
            (Pl::Broadcast(0) - band.Of(Walked(row, band, p, edge, prefix))).Store(row.acc + size_t(x) * P);
        }
        if (p == w) {
            // Right ends past the image: the last column repeated.
            for (int x = std::max(w - 1 - rx, 0); x < w; ++x) {
                const Band& band = m_bands[row.luma[x]];
                const Pair past = Column(w - 1, band).Times(uint32_t(x + rx + 1 - w));
                Mean(band.Of(Walked(row, band, p, edge, prefix) + past) + Pl::Load(row.acc + size_t(x) * P), row.out + x * Channels);
            }
        } else if (p - rx - 1 >= 0) {
            const int x = p - rx - 1;
            const Band& band = m_bands[row.luma[x]];
            Mean(band.Of(Walked(row, band, p, edge, prefix)) + Pl::Load(row.acc + size_t(x) * P), row.out + x * Channels);
        }
    }

    // A pixel's band: the offsets of its top level and of the level below its bottom, in a
    // column's levels and in its bins below; bottomCounts is all ones, or zero when the band
    // starts at level 0.
    struct Band {
        uint32_t top, bottom, topBin, bottomBin, bottomCounts;
        Pl Of(Pair v) const { return v.Band(Pl::Broadcast(bottomCounts)); }
    };

    // Column x at the band's two levels.
    Pair Column(int x, const Band& band) const
    {
        return Pair::Column(ColumnAt(x), band.top, band.bottom) + Pair::Column(BelowAt(x), band.topBin, band.bottomBin);
    }

    // Columns 0 .. p-1 at the band's two levels; the columns' bins below are summed as walked.
    Pair Walked(const Row& row, const Band& band, int p, int edge, const uint32_t* prefix) const
    {
        Pair sum = Pair::Load(prefix, band.top, band.bottom) + Pair::Load(row.belowSum, band.topBin, band.bottomBin);
        for (int x = edge; x < p; ++x)
            sum = sum + Pair::Column(ColumnAt(x), band.top, band.bottom);
        for (int x = p; x < edge; ++x)
            sum = sum - Pair::Column(ColumnAt(x), band.top, band.bottom);
        return sum;
    }

    // (sum + count / 2) / count by a product with the reciprocal, pushed up by less than the
    // distance 1 / count that a quotient not whole keeps from the next whole number: with
    // counts below 2^16 and sums below 2^24 the rounding errors stay far smaller.
    void Mean(Pl sum, BYTE* out) const
    {
#if HWY_TARGET != HWY_SCALAR
        if constexpr (8 * P <= HWY_MAX_BYTES) {
            // Lane 0, the count's own quotient, is left out.
            const hn::FixedTag<double, P> dd;
            const hn::FixedTag<int32_t, P> di;
            const auto count = hn::Broadcast<0>(sum.v);
            const auto halved = hn::PromoteTo(dd, hn::BitCast(di, hn::Add(sum.v, hn::ShiftRight<1>(count))));
            const auto inverse = hn::Div(hn::Set(dd, 1.0), hn::PromoteTo(dd, hn::BitCast(di, count)));
            const auto mean = hn::DemoteTo(di, hn::Add(hn::Mul(halved, inverse), hn::Set(dd, 0x1p-20)));
            alignas(16) BYTE bytes[16];
            hn::StoreU(hn::DemoteTo(hn::FixedTag<uint8_t, P>(), mean), hn::FixedTag<uint8_t, P>(), bytes);
            for (int c = 0; c < Channels; ++c)
                out[c] = bytes[c + 1];
            return;
        }
#endif
        uint32_t s[P];
        sum.Store(s);
        const double inverse = 1.0 / double(s[0]);
        for (int c = 0; c < Channels; ++c)
            out[c] = BYTE(double(s[c + 1] + s[0] / 2) * inverse + 0x1p-20);
    }

    static void NextPrefix(const uint32_t* prefix, const uint32_t* run, uint32_t* next)
    {
        const hn::ScalableTag<uint32_t> d;
        const int n = int(hn::Lanes(d));
        for (int i = 0; i < kLevelLen; i += 4 * n) {
            const auto a = hn::Add(hn::Load(d, prefix + i), hn::Load(d, run + i));
            const auto b = hn::Add(hn::Load(d, prefix + i + n), hn::Load(d, run + i + n));
            const auto c = hn::Add(hn::Load(d, prefix + i + 2 * n), hn::Load(d, run + i + 2 * n));
            const auto e = hn::Add(hn::Load(d, prefix + i + 3 * n), hn::Load(d, run + i + 3 * n));
            hn::Store(a, d, next + i);
            hn::Store(b, d, next + i + n);
            hn::Store(c, d, next + i + 2 * n);
            hn::Store(e, d, next + i + 3 * n);
        }
    }

    static void AddBelow(uint32_t* sum, const uint16_t* below)
    {
        const hn::ScalableTag<uint32_t> d;
        const hn::Rebind<uint16_t, decltype(d)> d16;
        for (int i = 0; i < kBelowLen; i += int(hn::Lanes(d)))
            hn::Store(hn::Add(hn::Load(d, sum + i), hn::PromoteTo(d, hn::LoadU(d16, below + i))), d, sum + i);
    }

    // The count and the channel values of pixel x of `row` as 16-bit lanes, twice over when
    // they fill half.
    uint64_t Lanes(int row, int x) const
    {
        const BYTE* p = ToolRow(m_src, row) + x * Channels;
        uint64_t v = 1;
        for (int c = 0; c < Channels; ++c)
            v |= uint64_t(p[c]) << (16 * (c + 1));
        return P == 2 ? v | v << 32 : v;
    }

    // Column x's sample of row `out` out of the column's and its run's sums, and that of row
    // `in` into them.
    void Move(int x, int out, int in)
    {
        const int levelOut = LumaRow(out)[x], levelIn = LumaRow(in)[x];
        const int bOut = levelOut / kBinLevels, bIn = levelIn / kBinLevels;
        const int fOut = levelOut % kBinLevels, fIn = levelIn % kBinLevels;
        uint16_t* col = ColumnAt(x);
        uint32_t* run = RunAt(x / kRun);
        uint16_t* below = BelowAt(x);
        const uint64_t lanesOut = Lanes(out, x), lanesIn = Lanes(in, x);
#if HWY_TARGET == HWY_SCALAR
        auto lane = [](uint64_t lanes, int i) { return uint32_t(lanes >> (16 * (i % P))) & 0xFFFF; };
        for (int i = fOut * P; i < kBinLen; ++i) {
            col[bOut * kBinLen + i] = uint16_t(col[bOut * kBinLen + i] - lane(lanesOut, i));
            run[bOut * kBinLen + i] -= lane(lanesOut, i);
        }
        for (int i = fIn * P; i < kBinLen; ++i) {
            col[bIn * kBinLen + i] = uint16_t(col[bIn * kBinLen + i] + lane(lanesIn, i));
            run[bIn * kBinLen + i] += lane(lanesIn, i);
        }
        for (int i = (bOut + 1) * P; i < kBelowLen; ++i)
            below[i] = uint16_t(below[i] - lane(lanesOut, i));
        for (int i = (bIn + 1) * P; i < kBelowLen; ++i)
            below[i] = uint16_t(below[i] + lane(lanesIn, i));
#else
        // Each sample's lanes repeated over the vector, and as 32-bit lanes; only the lanes of
        // the levels from the sample's on (and of the bins above its) change.
        const hn::CappedTag<uint16_t, kBinLen> d16;
        const hn::Rebind<uint32_t, hn::Half<decltype(d16)>> d32;
        const hn::Repartition<uint64_t, decltype(d16)> d64;
        const auto out16 = hn::BitCast(d16, hn::Set(d64, lanesOut)), in16 = hn::BitCast(d16, hn::Set(d64, lanesIn));
        const auto out32 = hn::PromoteTo(d32, hn::LowerHalf(out16)), in32 = hn::PromoteTo(d32, hn::LowerHalf(in16));
        const int n16 = int(hn::Lanes(d16)), n32 = int(hn::Lanes(d32));
        const uint16_t* maskOut16 = m_colMask[fOut];
        const uint16_t* maskIn16 = m_colMask[fIn];
        const uint32_t* maskOut32 = m_runMask[fOut];
        const uint32_t* maskIn32 = m_runMask[fIn];
        uint16_t* colOut = col + bOut * kBinLen;
        uint32_t* runOut = run + bOut * kBinLen;
        if (bOut == bIn) {
            // Both in one bin, as in smooth pictures: one pass.
            for (int i = 0; i < kBinLen; i += n16)
                hn::Store(hn::Sub(hn::Add(hn::Load(d16, colOut + i), hn::And(hn::Load(d16, maskIn16 + i), in16)),
                              hn::And(hn::Load(d16, maskOut16 + i), out16)), d16, colOut + i);
            for (int i = 0; i < kBinLen; i += n32)
                hn::Store(hn::Sub(hn::Add(hn::Load(d32, runOut + i), hn::And(hn::Load(d32, maskIn32 + i), in32)),
                              hn::And(hn::Load(d32, maskOut32 + i), out32)), d32, runOut + i);
        } else {
            uint16_t* colIn = col + bIn * kBinLen;
            uint32_t* runIn = run + bIn * kBinLen;
            for (int i = 0; i < kBinLen; i += n16) {
                hn::Store(hn::Sub(hn::Load(d16, colOut + i), hn::And(hn::Load(d16, maskOut16 + i), out16)), d16, colOut + i);
                hn::Store(hn::Add(hn::Load(d16, colIn + i), hn::And(hn::Load(d16, maskIn16 + i), in16)), d16, colIn + i);
            }
            for (int i = 0; i < kBinLen; i += n32) {
                hn::Store(hn::Sub(hn::Load(d32, runOut + i), hn::And(hn::Load(d32, maskOut32 + i), out32)), d32, runOut + i);
                hn::Store(hn::Add(hn::Load(d32, runIn + i), hn::And(hn::Load(d32, maskIn32 + i), in32)), d32, runIn + i);
            }
        }
        const uint16_t* maskOutBelow = m_belowMask[bOut];
        const uint16_t* maskInBelow = m_belowMask[bIn];
        for (int i = 0; i < kBelowLen; i += n16)
            hn::Store(hn::Sub(hn::Add(hn::Load(d16, below + i), hn::And(hn::Load(d16, maskInBelow + i), in16)),
                          hn::And(hn::Load(d16, maskOutBelow + i), out16)), d16, below + i);
#endif
    }

    const ToolImageView& m_src;
    const std::vector<BYTE>& m_luma;
    const int m_w, m_h, m_rx, m_ry, m_runs;
    const int m_lastChunk; // the run edge nearest the row's end
    const size_t m_columns; // whole runs, and the columns read past the last edge
    uint16_t* const m_cols;     // [column][level][plane]: from the start of the level's bin
    uint16_t* const m_below;    // [column][bin][plane]: the bins below
    uint32_t* const m_runSums;  // [run][level][plane]: as m_cols, over the run's columns
    uint32_t* const m_prefix;   // the block rows' prefix entries
    uint32_t* const m_belowSum; // the block rows' walked bins
    uint32_t* const m_acc;      // [block row][column][plane]
    uint32_t* const m_levels;   // [level][plane]: one column's samples, while the first row is filled
    Row m_rows[kBlockRows];
    alignas(64) uint16_t m_colMask[kBinLevels][kBinLen]; // lanes of the levels from the sample's on
    alignas(64) uint32_t m_runMask[kBinLevels][kBinLen];
    alignas(64) uint16_t m_belowMask[kBins][kBelowLen];  // lanes of the bins above the sample's
    Band m_bands[256];                                   // by the pixel's brightness
};

void Run(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow window, int close)
{
    thread_local Workspace work;
    if (src.bytesPerPixel == 3)
        PairedEnds<3>(work, src, luma, window, close).Run(dst);
    else
        PairedEnds<1>(work, src, luma, window, close).Run(dst);
}

} // namespace HWY_NAMESPACE
} // namespace grahampaired
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace grahampaired {
HWY_EXPORT(Run);
} // namespace grahampaired

void GrahamPairedEnds(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst,
    hosttools::ToolWindow window, int close)
{
    HWY_DYNAMIC_DISPATCH(grahampaired::Run)(src, luma, dst, window, close);
}
#endif
