/*
 * Builds the facetted tool's prefix rows and box spreads from column sums, then turns two such box
 * rows into one output row. A box row must be made for both the upper and the lower boxes before
 * the output row that reads them. Within an output row the choice of quadrant is written to the
 * scratch array first and the colour means are read through it. The same source is compiled once
 * for each vector target, and the plain functions at the end call the one that suits the
 * processor. Vector loops take whole vectors and scalar loops finish the row by the same rules.
 */
#include "lib/Zuapi/tools/FacettedRow.h"

#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
// Highway includes this path again for each target, so it must keep naming this very file.
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/FacettedRow.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace facettedrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// pick[x] = 0 .. 3 for the upper left, upper right, lower left and lower right quadrant: in
// pairs, the first of the least spread of each, then the lower pair only when strictly less.
void PickQuadrants(const FacettedRowArgs& a)
{
    const int rx = a.rx;
    int x = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<double> d;
    const hn::Rebind<int32_t, decltype(d)> di;
    const int n = int(hn::Lanes(d));
    const auto one = hn::Set(d, 1.0), two = hn::Set(d, 2.0), three = hn::Set(d, 3.0), zero = hn::Zero(d);
    for (; x + n <= a.width; x += n) {
        // The left box starts at padded column x and ends at the pixel; the right one starts rx
        // further on, at the pixel itself, so all four quadrants contain it.
        const auto s0 = hn::LoadU(d, a.spreadUp + x), s1 = hn::LoadU(d, a.spreadUp + x + rx);
        const auto s2 = hn::LoadU(d, a.spreadLo + x), s3 = hn::LoadU(d, a.spreadLo + x + rx);
        const auto upper = hn::IfThenElse(hn::Lt(s1, s0), one, zero);
        const auto lower = hn::IfThenElse(hn::Lt(s3, s2), three, two);
        // Strict comparisons keep the order on ties: spreads 5, 5, 5, 5 give 0, while 7, 4, 4, 3
        // give upper 1 and lower 3, and 3 < 4 picks 3.
        const auto lowerWins = hn::Lt(hn::Min(s2, s3), hn::Min(s0, s1));
        hn::StoreU(hn::DemoteTo(di, hn::IfThenElse(lowerWins, lower, upper)), di, a.pick + x);
    }
#endif
    for (; x < a.width; ++x) {
        const double s0 = a.spreadUp[x], s1 = a.spreadUp[x + rx], s2 = a.spreadLo[x], s3 = a.spreadLo[x + rx];
        const int upper = s1 < s0 ? 1 : 0, lower = s3 < s2 ? 3 : 2;
        a.pick[x] = std::min(s2, s3) < std::min(s0, s1) ? lower : upper;
    }
}

// (sum + area / 2) / area, lanes of 32 bits, through a float reciprocal: with sums below 2^22
// (255 x 201 x 201 is) the truncated product is exact or one short, which the remainder mends.
class AreaQuotient {
public:
    using D = hn::ScalableTag<int32_t>;
    using V = hn::Vec<D>;

    explicit AreaQuotient(int32_t area)
        : m_half(hn::Set(D(), area / 2)), m_area(hn::Set(D(), area)), m_lastRest(hn::Set(D(), area - 1)),
          m_inverse(hn::Set(hn::Rebind<float, D>(), 1.0f / float(area)))
    {
    }

    HWY_INLINE V operator()(V sum) const
    {
        const D d;
        const V num = hn::Add(sum, m_half);
        // The conversion truncates. With area 9 and sum 23, num is 27; should the product fall
        // just under 3, q is 2 and the rest 9 exceeds 8, so one is added. The correction only goes
        // upward, and only by one.
        const V q = hn::ConvertTo(d, hn::Mul(hn::ConvertTo(hn::Rebind<float, D>(), num), m_inverse));
        const V rest = hn::Sub(num, hn::Mul(q, m_area));
        return hn::Sub(q, hn::VecFromMask(d, hn::Gt(rest, m_lastRest))); // all ones: plus one
    }

private:
    V m_half, m_area, m_lastRest;
    hn::Vec<hn::Rebind<float, D>> m_inverse;
};

// The picked quadrant's mean of each channel.
template <int Channels>
void Means(const FacettedRowArgs& a)
{
    const int rx = a.rx;
    int x = 0;
#if HWY_TARGET != HWY_SCALAR
    const AreaQuotient::D d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    using V = AreaQuotient::V;
    const int n = int(hn::Lanes(d));
    const AreaQuotient quotient{int32_t(a.area)};
    const V one = hn::Set(d, 1), two = hn::Set(d, 2), three = hn::Set(d, 3);
    // A box covers rx + 1 columns, hence the distance between the two entries. Reading them as
    // signed changes no bits, and the wrapping subtraction still gives the box's sum.
    auto boxSum = [&](const uint32_t* prefix, int at) {
        const int32_t* p = reinterpret_cast<const int32_t*>(prefix) + at;
        return hn::Sub(hn::LoadU(d, p + rx + 1), hn::LoadU(d, p));
    };
    for (; x + n <= a.width; x += n) {
        const V pick = hn::LoadU(d, a.pick + x);
        const auto isUR = hn::Eq(pick, one), isLL = hn::Eq(pick, two), isLR = hn::Eq(pick, three);
        hn::Vec<decltype(d8)> bytes[Channels];
        for (int c = 0; c < Channels; ++c) {
            // All four boxes are summed and the picked one selected by mask, so no branch depends
            // on the image. The furthest load ends at prefix entry width + 2 * rx, the last one of
            // the row.
            V sum = boxSum(a.up[c], x);
            sum = hn::IfThenElse(isUR, boxSum(a.up[c], x + rx), sum);
            sum = hn::IfThenElse(isLL, boxSum(a.lo[c], x), sum);
            sum = hn::IfThenElse(isLR, boxSum(a.lo[c], x + rx), sum);
            bytes[c] = hn::DemoteTo(d8, quotient(sum));
        }
        if constexpr (Channels == 3)
            hn::StoreInterleaved3(bytes[0], bytes[1], bytes[2], d8, a.out + 3 * x);
        else
            hn::StoreU(bytes[0], d8, a.out + x);
    }
#endif
    const hosttools::AreaDivide divide(a.area);
    for (; x < a.width; ++x) {
        // Bit 0 of the pick means right and values from 2 up mean lower: pick 3 reads the lower
        // prefix row at x + rx.
        const int pick = a.pick[x], at = x + (pick & 1) * rx;
        for (int c = 0; c < Channels; ++c) {
            const uint32_t* p = (pick < 2 ? a.up[c] : a.lo[c]) + at;
            a.out[Channels * x + c] = divide(p[rx + 1] - p[0]);
        }
    }
}

// Only whole vectors are done: 19 sums with 8 lanes return 16, leaving the last 3 to the caller.
int Quotients(const int32_t* sums, int count, uint32_t area, BYTE* out)
{
    const AreaQuotient::D d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const int n = int(hn::Lanes(d));
    const AreaQuotient quotient{int32_t(area)};
    int i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(hn::DemoteTo(d8, quotient(hn::LoadU(d, sums + i))), d8, out + i);
    return i;
}

// The prefix rows, the planes side by side so that their additions overlap: the edge columns
// by multiplying, the image's columns four at a time (a prefix within the vector, then the
// carry of the ones before).
template <int Planes>
void PrefixRows(const FacettedBoxArgs& a)
{
    const int w = a.width, rx = a.rx;
    uint32_t* p[Planes];
    const uint32_t* c[Planes];
    for (int k = 0; k < Planes; ++k) {
        p[k] = a.prefix + size_t(k) * a.len;
        c[k] = a.cols[k];
        // Entry j holds the j repeats of the first column before it. With rx 2 and columns 3, 5
        // the whole row becomes 0, 3, 6, 9, 14, 19, 24.
        for (int j = 0; j <= rx; ++j)
            p[k][j] = uint32_t(j) * c[k][0];
    }
    int x = 0;
#if HWY_TARGET != HWY_SCALAR
    // Fixed at four lanes whatever the target, because the lane shifts below work within 128-bit
    // blocks and the carry is taken from lane 3.
    const hn::Full128<uint32_t> d;
    hn::Vec<decltype(d)> carry[Planes];
    for (int k = 0; k < Planes; ++k)
        carry[k] = hn::Set(d, p[k][rx]);
    for (; x + 4 <= w; x += 4)
        for (int k = 0; k < Planes; ++k) {
            auto v = hn::LoadU(d, c[k] + x);
            // Columns 1, 2, 3, 4 become 1, 3, 5, 7 here and 1, 3, 6, 10 after the next shift.
            v = hn::Add(v, hn::ShiftLeftLanes<1>(d, v));
            v = hn::Add(v, hn::ShiftLeftLanes<2>(d, v));
            v = hn::Add(v, carry[k]);
            hn::StoreU(v, d, p[k] + rx + 1 + x);
            carry[k] = hn::Broadcast<3>(v);
        }
#endif
    for (int k = 0; k < Planes; ++k) {
        // Continues from the last entry written, which is the left edge's when no vector was done.
        uint32_t acc = p[k][rx + x];
        for (int xx = x; xx < w; ++xx)
            p[k][rx + 1 + xx] = acc += c[k][xx];
        const uint32_t last = c[k][w - 1];
        for (int t = 1; t <= rx; ++t)
            p[k][rx + w + t] = acc + uint32_t(t) * last;
    }
}

// Every product and difference is below 2^53, so exact in doubles.
void Spreads(const FacettedBoxArgs& a)
{
    // The spread is the variance times area squared; as the boxes are equal in size, it orders
    // them alike without a division. Samples 1, 1, 3, 3 give 4 * 20 - 8 * 8 = 16, a flat box 0.
    const uint32_t* sum = a.prefix;
    const uint32_t* sq = a.prefix + a.len;
    const int boxes = a.width + a.rx, span = a.rx + 1;
    const double area = double(a.area);
    int x0 = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<double> df;
    const hn::Rebind<uint32_t, decltype(df)> du;
    const hn::Rebind<int32_t, decltype(df)> di;
    const int n = int(hn::Lanes(df));
    const auto areaV = hn::Set(df, area);
    // Box sums below 2^31 (255 x 255 x 201 x 201 is), so signed lanes hold them.
    auto box = [&](const uint32_t* prefix, int at) {
        const auto diff = hn::Sub(hn::LoadU(du, prefix + at + span), hn::LoadU(du, prefix + at));
        // The difference is converted as a signed number, so this path relies on box sums below
        // 2^31.
        return hn::PromoteTo(df, hn::BitCast(di, diff));
    };
    for (; x0 + n <= boxes; x0 += n) {
        const auto s = box(sum, x0), q = box(sq, x0);
        hn::StoreU(hn::Sub(hn::Mul(areaV, q), hn::Mul(s, s)), df, a.spread + x0);
    }
#endif
    for (; x0 < boxes; ++x0) {
        // The subtraction must stay in 32 bits to undo a wrapped prefix: 5 less 4294967290 gives
        // 11.
        const double s = double(uint32_t(sum[x0 + span] - sum[x0]));
        const double q = double(uint32_t(sq[x0 + span] - sq[x0]));
        a.spread[x0] = area * q - s * s;
    }
}

void BoxRow(const FacettedBoxArgs& a)
{
    if (a.planes == 5)
        PrefixRows<5>(a);
    else
        PrefixRows<2>(a);
    // Needs the first two prefix rows complete, as it reads brightness and its square from them.
    Spreads(a);
}

void Run(const FacettedRowArgs& a)
{
    PickQuadrants(a);
    if (a.channels == 3)
        Means<3>(a);
    else
        Means<1>(a);
}

// Returns 0 on the scalar target, so a caller must be ready to divide every sum itself.
int MeansOf(const int32_t* sums, int count, uint32_t area, BYTE* out)
{
#if HWY_TARGET == HWY_SCALAR
    (void)sums, (void)count, (void)area, (void)out;
    return 0;
#else
    return Quotients(sums, count, area, out);
#endif
}

} // namespace HWY_NAMESPACE
} // namespace facettedrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace facettedrow {
HWY_EXPORT(Run);
HWY_EXPORT(MeansOf);
HWY_EXPORT(BoxRow);
} // namespace facettedrow

void FacettedRow(const FacettedRowArgs& args)
{
    HWY_DYNAMIC_DISPATCH(facettedrow::Run)(args);
}

void FacettedBoxRow(const FacettedBoxArgs& args)
{
    HWY_DYNAMIC_DISPATCH(facettedrow::BoxRow)(args);
}

int FacettedMeans(const int32_t* sums, int count, uint32_t area, BYTE* out)
{
    return HWY_DYNAMIC_DISPATCH(facettedrow::MeansOf)(sums, count, area, out);
}
#endif
