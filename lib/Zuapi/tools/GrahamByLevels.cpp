// Each column keeps, over the window's rows, the count and the channel sums of its samples in
// each coarse bin of 16 brightness levels, and at every level v the same of its samples from the
// start of v's coarse bin up to v (so a sample entering or leaving changes one bin and a run of
// levels). The window's coarse bins slide along the row exactly. A pixel's band of brightness is
// whole coarse bins less the part of the first below the band and the part of the last above
// it; each part is the window's value at one level, summed over the window's columns from
// prefix sums over runs of columns, rebuilt for each row, and the few columns between the
// nearest run edge and the window's.
//
// The levels of all columns are far larger than the processor's nearer caches, while one coarse
// bin's are not. So a block of rows is done one coarse bin at a time: first the whole bins of
// every pixel of the block, sorting by bin the samples that enter and leave and the band ends
// that need a level; then, bin after bin, that bin's columns brought row by row through the
// block and the parts of the bands that end in it added to the pixels.
#include "lib/Zuapi/tools/GrahamByLevels.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/GrahamByLevels.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/aligned_allocator.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace grahamlevels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using namespace hosttools;

constexpr int kBinLevels = 16;
constexpr int kBins = 256 / kBinLevels;
constexpr int kRun = 8;                // columns summed together
constexpr int kSingles = kRun / 2;     // columns at most between a position and its nearest run edge
constexpr int kBlockRows = 16;         // rows done bin by bin
constexpr int kLists = 2 * kBins;      // per bin: [0] leaving or band bottoms, [1] entering or band tops

template <int Channels>
class Levels {
public:
    static constexpr int P = 1 + Channels;         // the count, then the sum of each channel
    static constexpr int kBinLen = kBinLevels * P; // a column's values in one coarse bin
    static constexpr int kCoarseLen = kBins * P;

    Levels(const ToolImageView& src, const std::vector<BYTE>& luma, ToolWindow window, int close)
        : m_src(src), m_luma(luma), m_w(src.width), m_h(src.height), m_rx(window.rx), m_ry(window.ry),
          m_close(close), m_runs((src.width + kRun - 1) / kRun),
          m_binCols((size_t(m_runs) * kRun + kSingles) * kBinLen), m_binRuns(size_t(m_runs) * kBinLen),
          m_cols(hwy::AllocateAligned<uint16_t>(kBins * m_binCols)),
          m_runSums(hwy::AllocateAligned<uint32_t>(kBins * m_binRuns)),
          m_prefix(hwy::AllocateAligned<uint32_t>(size_t(m_runs + 1) * kBinLen)),
          m_coarse(size_t(m_w) * kCoarseLen, 0u), m_acc(size_t(kBlockRows) * size_t(m_w) * P),
          m_changes(size_t(kBlockRows) * 2 * size_t(m_w)), m_queries(size_t(kBlockRows) * 2 * size_t(m_w)),
          m_moving(2 * size_t(m_w)), m_spans(size_t(m_w))
    {
        std::fill_n(m_cols.get(), kBins * m_binCols, uint16_t(0));
        std::fill_n(m_runSums.get(), kBins * m_binRuns, 0u);
        for (int level = 0; level < kBinLevels; ++level)
            for (int i = 0; i < kBinLen; ++i) {
                m_colMask[level][i] = i >= level * P ? 0xFFFF : 0;
                m_runMask[level][i] = i >= level * P ? ~0u : 0u;
            }
        for (int diff = -kSingles + 1; diff <= kSingles; ++diff)
            for (int k = 0; k < kSingles; ++k) {
                const bool counts = diff >= 0 ? k < diff : k >= kSingles + diff;
                std::fill_n(m_singleMask[diff + kSingles - 1] + k * P, P, counts ? ~0u : 0u);
            }
        for (int x = 0; x < m_w; ++x)
            m_spans[size_t(x)] = SpanOf(x);
    }

    void Run(ToolImageView& dst)
    {
        Fill();
        for (int y0 = 0; y0 < m_h; y0 += kBlockRows) {
            const int rows = std::min(kBlockRows, m_h - y0);
            for (int r = 0; r < rows; ++r) {
                const int y = y0 + r;
                const int outRow = ClampIndex(y - 1 - m_ry, m_h), inRow = ClampIndex(y + m_ry, m_h);
                m_moved[r] = y > 0 && outRow != inRow;
                m_outRow[r] = outRow;
                m_inRow[r] = inRow;
                if (m_moved[r])
                    MoveCoarse(r);
                WholeBins(y, r);
            }
            for (int b = 0; b < kBins; ++b)
                for (int r = 0; r < rows; ++r) {
                    if (m_moved[r]) {
                        const uint32_t* at = m_changeAt[r];
                        const Sample* list = m_changes.data() + size_t(r) * 2 * size_t(m_w);
                        ChangeAll<true>(b, list + at[2 * b], list + at[2 * b + 1], LumaRow(m_outRow[r]));
                        ChangeAll<false>(b, list + at[2 * b + 1], list + at[2 * b + 2], LumaRow(m_inRow[r]));
                    }
                    BandEnds(b, y0 + r, r);
                }
            for (int r = 0; r < rows; ++r)
                Means(r, ToolRow(dst, y0 + r));
        }
    }

private:
    // The count and the channel sums of a set of samples; unsigned, wrapping harmlessly in
    // between. One vector where the machine has them.
    struct Planes {
#if HWY_TARGET == HWY_SCALAR
        uint32_t v[P];
        static Planes Zero() { return Planes{}; }
        static Planes Load(const uint32_t* a)
        {
            Planes r;
            std::copy_n(a, P, r.v);
            return r;
        }
        static Planes Column(const uint16_t* a)
        {
            Planes r;
            std::copy(a, a + P, r.v);
            return r;
        }
        static Planes Broadcast(uint32_t k)
        {
            Planes r;
            std::fill_n(r.v, P, k);
            return r;
        }
        static Planes Bytes(const uint8_t* a)
        {
            Planes r;
            std::copy_n(a, P, r.v);
            return r;
        }
        void Store(uint32_t* a) const { std::copy_n(v, P, a); }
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
        Planes operator^(Planes o) const { return With(o, [](uint32_t a, uint32_t b) { return a ^ b; }); }
        Planes operator*(Planes o) const { return With(o, [](uint32_t a, uint32_t b) { return a * b; }); }
#else
        using D = hn::FixedTag<uint32_t, P>;
        hn::Vec<D> v;
        static Planes Zero() { return {hn::Zero(D())}; }
        static Planes Load(const uint32_t* a) { return {hn::LoadU(D(), a)}; }
        static Planes Column(const uint16_t* a) { return {hn::PromoteTo(D(), hn::LoadU(hn::FixedTag<uint16_t, P>(), a))}; }
        static Planes Broadcast(uint32_t k) { return {hn::Set(D(), k)}; }
        static Planes Bytes(const uint8_t* a) { return {hn::PromoteTo(D(), hn::LoadU(hn::Rebind<uint8_t, D>(), a))}; }
        void Store(uint32_t* a) const { hn::StoreU(v, D(), a); }
        Planes operator+(Planes o) const { return {hn::Add(v, o.v)}; }
        Planes operator-(Planes o) const { return {hn::Sub(v, o.v)}; }
        Planes operator&(Planes o) const { return {hn::And(v, o.v)}; }
        Planes operator^(Planes o) const { return {hn::Xor(v, o.v)}; }
        Planes operator*(Planes o) const { return {v * o.v}; }
#endif
    };

    // A sample entering or leaving a column: the column, then the count (1) and the channels.
    struct Sample {
        uint32_t x;
        uint8_t planes[4];
    };

    static Sample SampleAt(int x, const BYTE* p)
    {
        Sample s{uint32_t(x), {1, 0, 0, 0}};
        std::copy_n(p, Channels, s.planes + 1);
        return s;
    }

    // The count and the channels as 16-bit lanes.
    static uint64_t Lanes16(const uint8_t* planes)
    {
        uint64_t lanes = 0;
        for (int i = 0; i < P; ++i)
            lanes |= uint64_t(planes[i]) << (16 * i);
        return lanes;
    }

    // Where the window centred on column x starts and ends in the image, for PrefixAt: the
    // nearest run edge (as an offset into m_prefix at level 0), the first column read (as an
    // offset into a bin's columns), the mask of the columns that count and whether they come
    // off; and how often the window repeats the first and the last column past the image.
    struct SpanEnd {
        int32_t prefix, col, mask;
        uint32_t negate;
    };
    struct Span {
        SpanEnd first, end;
        uint32_t before, after;
        bool inside;
    };

    SpanEnd SpanEndOf(int end) const
    {
        const int edge = (end + kSingles - 1) / kRun * kRun;
        const int diff = end - edge;
        const uint32_t negate = uint32_t(diff >> 31);
        const int base = edge - (int(negate) & kSingles);
        return {edge / kRun * kBinLen, base * kBinLen, (diff + kSingles - 1) * kSingles * P, negate};
    }

    Span SpanOf(int x) const
    {
        const int first = x - m_rx, last = x + m_rx;
        const uint32_t before = uint32_t(std::max(-first, 0)), after = uint32_t(std::max(last - m_w + 1, 0));
        return {SpanEndOf(std::max(first, 0)), SpanEndOf(std::min(last, m_w - 1) + 1), before, after,
            before == 0 && after == 0};
    }

    const BYTE* LumaRow(int y) const { return m_luma.data() + size_t(y) * size_t(m_w); }
    uint32_t* AccRow(int r) { return m_acc.data() + size_t(r) * size_t(m_w) * P; }
    const uint32_t* CoarseAt(int x) const { return m_coarse.data() + size_t(x) * kCoarseLen; }

    template <bool Remove>
    void AddCoarse(int level, const Sample& s)
    {
        uint32_t* q = m_coarse.data() + size_t(s.x) * kCoarseLen + size_t(level / kBinLevels) * P;
        const Planes add = Planes::Bytes(s.planes), old = Planes::Load(q);
        (Remove ? old - add : old + add).Store(q);
    }

    // The window of the first row into every column: each column's samples counted by level,
    // then summed up each bin's levels.
    void Fill()
    {
        std::vector<uint32_t> levels(256 * P);
        for (int x = 0; x < m_w; ++x) {
            std::fill(levels.begin(), levels.end(), 0u);
            for (int dy = -m_ry; dy <= m_ry; ++dy) {
                const int row = ClampIndex(dy, m_h);
                const BYTE* p = ToolRow(m_src, row) + x * Channels;
                uint32_t* q = levels.data() + size_t(LumaRow(row)[x]) * P;
                q[0] += 1;
                for (int c = 0; c < Channels; ++c)
                    q[c + 1] += p[c];
            }
            for (int b = 0; b < kBins; ++b) {
                uint16_t* col = m_cols.get() + size_t(b) * m_binCols + size_t(x) * kBinLen;
                uint32_t* run = m_runSums.get() + size_t(b) * m_binRuns + size_t(x / kRun) * kBinLen;
                uint32_t* coarse = m_coarse.data() + size_t(x) * kCoarseLen + size_t(b) * P;
                uint32_t within[P] = {};
                for (int i = 0; i < kBinLen; ++i) {
                    within[i % P] += levels[size_t(b) * kBinLen + size_t(i)];
                    col[i] = uint16_t(within[i % P]);
                    run[i] += within[i % P];
                }
                std::copy_n(within, P, coarse);
            }
        }
    }

    // The coarse bins of block row r's leaving and entering rows, and those rows' samples sorted
    // by bin for the bin passes.
    void MoveCoarse(int r)
    {
        const int w = m_w;
        const BYTE* pOut = ToolRow(m_src, m_outRow[r]);
        const BYTE* pIn = ToolRow(m_src, m_inRow[r]);
        const BYTE* lOut = LumaRow(m_outRow[r]);
        const BYTE* lIn = LumaRow(m_inRow[r]);
        uint32_t count[kLists + 1] = {};
        Sample* leaving = m_moving.data();
        Sample* entering = leaving + w;
        for (int x = 0; x < w; ++x) {
            leaving[x] = SampleAt(x, pOut + x * Channels);
            entering[x] = SampleAt(x, pIn + x * Channels);
            AddCoarse<true>(lOut[x], leaving[x]);
            AddCoarse<false>(lIn[x], entering[x]);
            ++count[lOut[x] / kBinLevels * 2 + 1];
            ++count[lIn[x] / kBinLevels * 2 + 2];
        }
        Sort(count, m_changes.data() + size_t(r) * 2 * size_t(w), m_changeAt[r], [&](auto put) {
            for (int x = 0; x < w; ++x) {
                put(lOut[x] / kBinLevels * 2, leaving[x]);
                put(lIn[x] / kBinLevels * 2 + 1, entering[x]);
            }
        });
    }

    // A counting sort: count[i + 1] holds list i's length; each(put) calls put(list, x).
    template <class T, class Each>
    static void Sort(uint32_t (&count)[kLists + 1], T* out, uint32_t (&at)[kLists + 1], Each each)
    {
        for (int i = 0; i < kLists; ++i)
            count[i + 1] += count[i];
        std::copy_n(count, kLists + 1, at);
        each([&count, out](int list, T item) { out[count[list]++] = item; });
    }

    // Of the window of each pixel of row y, the coarse bins wholly inside its band, into block
    // row r; and the band ends that need a level, sorted by the bin they lie in.
    void WholeBins(int y, int r)
    {
        const int w = m_w, rx = m_rx;
        uint32_t kc[kCoarseLen];
        SumColumns<kCoarseLen>(kc, m_coarse.data(), -rx, rx, w);
        const BYTE* lrow = LumaRow(y);
        uint32_t* acc = AccRow(r);
        uint32_t count[kLists + 1] = {};
        for (int x = 0; x < w; ++x) {
            if (x > 0) {
                const int leaving = ClampIndex(x - 1 - rx, w), entering = ClampIndex(x + rx, w);
                if (leaving != entering)
                    SlideBins<kCoarseLen>(kc, CoarseAt(entering), CoarseAt(leaving));
            }
            const int centre = lrow[x];
            const int lo = std::max(0, centre - m_close), hi = std::min(255, centre + m_close);
            const bool highPart = hi % kBinLevels != kBinLevels - 1;
            Planes sum = Planes::Zero();
            for (int b = lo / kBinLevels; b < hi / kBinLevels + !highPart; ++b)
                sum = sum + Planes::Load(kc + b * P);
            sum.Store(acc + size_t(x) * P);
            if (lo % kBinLevels != 0)
                ++count[(lo - 1) / kBinLevels * 2 + 1];
            if (highPart)
                ++count[hi / kBinLevels * 2 + 2];
        }
        Sort(count, m_queries.data() + size_t(r) * 2 * size_t(w), m_queryAt[r], [&](auto put) {
            for (int x = 0; x < w; ++x) {
                const int lo = std::max(0, lrow[x] - m_close), hi = std::min(255, lrow[x] + m_close);
                if (lo % kBinLevels != 0)
                    put((lo - 1) / kBinLevels * 2, uint32_t(x));
                if (hi % kBinLevels != kBinLevels - 1)
                    put(hi / kBinLevels * 2 + 1, uint32_t(x));
            }
        });
    }

    // Adds to block row r the parts of the bands of pixel row y that end in bin b: the samples
    // of the bin up to the band's top, less those below the band's bottom.
    void BandEnds(int b, int y, int r)
    {
        const uint32_t* at = m_queryAt[r];
        if (at[2 * b] == at[2 * b + 2])
            return;
        const uint32_t* list = m_queries.data() + size_t(r) * 2 * size_t(m_w);
        // Each list runs left to right; the prefix sums start anywhere left of every window.
        int first = m_w, last = 0;
        for (const int i : {0, 1})
            if (at[2 * b + i] < at[2 * b + i + 1]) {
                first = std::min(first, int(list[at[2 * b + i]]));
                last = std::max(last, int(list[at[2 * b + i + 1] - 1]));
            }
        RebuildPrefix(b, std::max(first - m_rx, 0) / kRun, (std::min(last + m_rx, m_w - 1) + kRun) / kRun);
        const BYTE* lrow = LumaRow(y);
        uint32_t* acc = AccRow(r);
        // Neighbours often ask for the same level: then the last window moves one column on.
        auto ends = [&](uint32_t from, uint32_t to, int shift, bool top) {
            int lastX = -2, lastLevel = -1;
            Planes part = Planes::Zero();
            for (uint32_t i = from; i < to; ++i) {
                const int x = int(list[i]), level = (lrow[x] + shift) % kBinLevels;
                if (x == lastX + 1 && level == lastLevel)
                    part = part + Planes::Column(ColumnAt(b, ClampIndex(x + m_rx, m_w), level))
                        - Planes::Column(ColumnAt(b, ClampIndex(x - 1 - m_rx, m_w), level));
                else
                    part = WindowAt(b, x, level);
                lastX = x;
                lastLevel = level;
                uint32_t* a = acc + size_t(x) * P;
                (top ? Planes::Load(a) + part : Planes::Load(a) - part).Store(a);
            }
        };
        ends(at[2 * b], at[2 * b + 1], -m_close - 1, false);
        ends(at[2 * b + 1], at[2 * b + 2], m_close, true);
    }

    void Means(int r, BYTE* out) const
    {
        const uint32_t* acc = m_acc.data() + size_t(r) * size_t(m_w) * P;
        // (sum + count / 2) / count by a product with the reciprocal, pushed up by less than the
        // distance 1 / count that a quotient not whole keeps from the next whole number: with
        // counts below 2^16 and sums below 2^24 the rounding errors stay far smaller.
        for (int x = 0; x < m_w; ++x, acc += P) {
            const uint32_t count = acc[0];
            const double inverse = 1.0 / double(count);
            for (int c = 0; c < Channels; ++c)
                out[x * Channels + c] = BYTE(double(acc[c + 1] + count / 2) * inverse + 0x1p-20);
        }
    }

    // The samples of bin b from `from` to `to` in or out of their columns; luma is their row's.
    template <bool Remove>
    void ChangeAll(int b, const Sample* from, const Sample* to, const BYTE* luma)
    {
        uint16_t* cols = m_cols.get() + size_t(b) * m_binCols;
        uint32_t* runs = m_runSums.get() + size_t(b) * m_binRuns;
        for (const Sample* s = from; s != to; ++s)
            Change<Remove>(cols + size_t(s->x) * kBinLen, runs + size_t(s->x / kRun) * kBinLen,
                luma[s->x] % kBinLevels, s->planes);
    }

    // One sample at `level` in or out of a column and its run.
    template <bool Remove>
    void Change(uint16_t* col, uint32_t* run, int level, const uint8_t* planes)
    {
#if HWY_TARGET == HWY_SCALAR
        const uint32_t sign = Remove ? ~0u : 1u;
        for (int i = level * P; i < kBinLen; ++i) {
            const uint32_t add = sign * planes[i % P];
            col[i] = uint16_t(col[i] + add);
            run[i] += add;
        }
#else
        // The count and the channel values as 16-bit lanes, repeated over the vector, and as
        // 32-bit lanes; only the lanes of the levels from `level` on are added.
        const hn::CappedTag<uint16_t, kBinLen> d16;
        const hn::Rebind<uint32_t, hn::Half<decltype(d16)>> d32;
        uint64_t lanes = Lanes16(planes);
        if (P == 2)
            lanes |= lanes << 32;
        auto add16 = hn::BitCast(d16, hn::Set(hn::Repartition<uint64_t, decltype(d16)>(), lanes));
        auto add32 = hn::PromoteTo(d32, hn::LowerHalf(add16));
        if (Remove) {
            add16 = hn::Sub(hn::Zero(d16), add16);
            add32 = hn::Sub(hn::Zero(d32), add32);
        }
        const uint16_t* mask16 = m_colMask[level];
        for (int i = 0; i < kBinLen; i += int(hn::Lanes(d16)))
            hn::Store(hn::Add(hn::Load(d16, col + i), hn::And(hn::Load(d16, mask16 + i), add16)), d16, col + i);
        const uint32_t* mask32 = m_runMask[level];
        for (int i = 0; i < kBinLen; i += int(hn::Lanes(d32)))
            hn::Store(hn::Add(hn::Load(d32, run + i), hn::And(hn::Load(d32, mask32 + i), add32)), d32, run + i);
#endif
    }

    // Prefix sums over the runs of bin b from run edge j0 (taken as zero) to run edge j1.
    void RebuildPrefix(int b, int j0, int j1)
    {
        const hn::CappedTag<uint32_t, kBinLen> d;
        const int n = int(hn::Lanes(d));
        const uint32_t* run = m_runSums.get() + size_t(b) * m_binRuns + size_t(j0) * kBinLen;
        uint32_t* prefix = m_prefix.get() + size_t(j0) * kBinLen;
        std::fill_n(prefix, kBinLen, 0u);
        for (int j = j0; j < j1; ++j, run += kBinLen, prefix += kBinLen)
            for (int i = 0; i < kBinLen; i += n)
                hn::Store(hn::Add(hn::Load(d, prefix + i), hn::Load(d, run + i)), d, prefix + kBinLen + i);
    }

    const uint16_t* ColumnAt(int b, int x, int level) const
    {
        return m_cols.get() + size_t(b) * m_binCols + size_t(x) * kBinLen + size_t(level) * P;
    }

    // Columns 0 .. end-1 of a bin at one level (cols and prefix point at it): the runs before
    // the nearest run edge, and the columns between that edge and end added or taken off.
    // kSingles columns are always read and masked, so that no branch depends on where the
    // window ends.
    Planes PrefixAt(const uint16_t* cols, const uint32_t* prefix, const SpanEnd& e) const
    {
        Planes between = Planes::Zero();
        const uint16_t* col = cols + e.col;
        const uint32_t* mask = m_singleMask[0] + e.mask;
        for (int k = 0; k < kSingles; ++k, col += kBinLen, mask += P)
            between = between + (Planes::Column(col) & Planes::Load(mask));
        const Planes flip = Planes::Broadcast(e.negate);
        return Planes::Load(prefix + e.prefix) + ((between ^ flip) - flip);
    }

    // The window's samples centred on column x from the start of bin b up to `level` in it.
    Planes WindowAt(int b, int x, int level) const
    {
        const Span& span = m_spans[size_t(x)];
        const uint16_t* cols = m_cols.get() + size_t(b) * m_binCols + size_t(level) * P;
        const uint32_t* prefix = m_prefix.get() + size_t(level) * P;
        Planes sum = PrefixAt(cols, prefix, span.end) - PrefixAt(cols, prefix, span.first);
        if (!span.inside)
            sum = sum + Planes::Column(cols) * Planes::Broadcast(span.before)
                + Planes::Column(cols + size_t(m_w - 1) * kBinLen) * Planes::Broadcast(span.after);
        return sum;
    }

    const ToolImageView& m_src;
    const std::vector<BYTE>& m_luma;
    const int m_w, m_h, m_rx, m_ry, m_close, m_runs;
    const size_t m_binCols, m_binRuns;                // one bin's values of all columns, of all runs
    hwy::AlignedFreeUniquePtr<uint16_t[]> m_cols;    // [bin][column][level in bin][plane], whole runs and more
    hwy::AlignedFreeUniquePtr<uint32_t[]> m_runSums; // [bin][run][level in bin][plane]
    hwy::AlignedFreeUniquePtr<uint32_t[]> m_prefix;  // [run edge][level in bin][plane]: the runs from a start before it
    std::vector<uint32_t> m_coarse;                  // [column][bin][plane]
    std::vector<uint32_t> m_acc;                     // [block row][column][plane]: the band's sums
    // [block row]: columns sorted into the lists of each bin, and where each list starts.
    std::vector<Sample> m_changes;
    std::vector<uint32_t> m_queries;
    std::vector<Sample> m_moving; // a row's leaving samples, then its entering ones
    std::vector<Span> m_spans;    // [column]
    uint32_t m_changeAt[kBlockRows][kLists + 1];
    uint32_t m_queryAt[kBlockRows][kLists + 1];
    bool m_moved[kBlockRows];
    int m_outRow[kBlockRows], m_inRow[kBlockRows];
    alignas(64) uint16_t m_colMask[kBinLevels][kBinLen]; // lanes of the levels from the row's on
    alignas(64) uint32_t m_runMask[kBinLevels][kBinLen];
    // [end - nearest edge + kSingles - 1]: which of the columns read by PrefixAt count.
    uint32_t m_singleMask[kRun][kSingles * P];
};

void Run(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst, ToolWindow window, int close)
{
    if (src.bytesPerPixel == 3)
        Levels<3>(src, luma, window, close).Run(dst);
    else
        Levels<1>(src, luma, window, close).Run(dst);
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
