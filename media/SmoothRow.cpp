/*
 * Computes a bilinear row in two passes: MixRow blends two source rows into 16-bit sums, and
 * ColumnsRow blends column pairs of those sums and scales them back to bytes. Highway compiles the
 * namespace part once per target, and the two wrappers at the end, compiled once, pick the target
 * at run time.
 */
#include "media/SmoothRow.h"

#include <cstring>

#include "media/Image.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this path again for each further target, so it must follow the file
// when that is moved or renamed.
#define HWY_TARGET_INCLUDE "media/SmoothRow.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace smoothrow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void MixRow(const BYTE* r0, const BYTE* r1, int fy, uint16_t* mix, size_t count)
{
    const hn::ScalableTag<uint16_t> d;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const size_t n = hn::Lanes(d);
    // The weights add up to 15, so a sum is at most 15 x 255 = 3825. With fy 5, values 30 and 60
    // give 300 + 300 = 600.
    const auto g = hn::Set(d, uint16_t(15 - fy)), f = hn::Set(d, uint16_t(fy));
    size_t i = 0;
    for (; i + n <= count; i += n)
        hn::StoreU(hn::Add(hn::Mul(hn::PromoteTo(d, hn::LoadU(d8, r0 + i)), g),
                           hn::Mul(hn::PromoteTo(d, hn::LoadU(d8, r1 + i)), f)),
                   d, mix + i);
    for (; i < count; ++i) mix[i] = uint16_t((15 - fy) * r0[i] + fy * r1[i]);
}

void ColumnsRow(const uint16_t* mix, const uint32_t* left, const uint16_t* weights, int count, BYTE* out)
{
#if HWY_TARGET == HWY_SCALAR
    for (int i = 0; i < count; ++i) {
        const uint16_t* m = mix + left[i];
        const uint16_t* w = weights + kSmoothColumnLanes * size_t(i);
        for (int c = 0; c < 3; ++c) out[3 * i + c] = SmoothRound(uint32_t(w[c] * m[c] + w[c + 3] * m[c + 3]));
    }
#else
    // One pixel a vector of eight 16-bit lanes: the six products, the right pixel's three
    // moved onto the left's, then SmoothRound in 16 bits (every sum is at most 225 x 255).
    static_assert(kSmoothColumnLanes == 8 && kSmoothRoundShift >= 16);
    const hn::Full128<uint16_t> d;
    const hn::Rebind<int16_t, decltype(d)> di;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const hn::Repartition<uint32_t, decltype(d8)> d32;
    const auto round = hn::Set(d, uint16_t(112)), factor = hn::Set(d, uint16_t(kSmoothRoundFactor));
    for (int i = 0; i < count; ++i) {
        // Loads eight values though six count; what the last two lanes yield never reaches the
        // three bytes copied out.
        const auto p = hn::Mul(hn::LoadU(d, mix + left[i]), hn::LoadU(d, weights + kSmoothColumnLanes * size_t(i)));
        const auto sum = hn::Add(p, hn::ShiftRightLanes<3>(d, p));
        // Adding 112, half of 225 rounded down, rounds to nearest, and 57375 + 112 still fits 16
        // bits. MulHigh already shifts by 16, so only the rest of the shift remains.
        const auto q = hn::ShiftRight<kSmoothRoundShift - 16>(hn::MulHigh(hn::Add(sum, round), factor));
        const uint32_t bytes = hn::GetLane(hn::BitCast(d32, hn::DemoteTo(d8, hn::BitCast(di, q))));
        std::memcpy(out + 3 * size_t(i), &bytes, 3);
    }
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace smoothrow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace smoothrow {
HWY_EXPORT(MixRow);
HWY_EXPORT(ColumnsRow);
}  // namespace smoothrow

void SmoothMixRow(const BYTE* r0, const BYTE* r1, int fy, uint16_t* mix, size_t count)
{
    HWY_DYNAMIC_DISPATCH(smoothrow::MixRow)(r0, r1, fy, mix, count);
}

void SmoothColumnsRow(const uint16_t* mix, const uint32_t* left, const uint16_t* weights, int count, BYTE* out)
{
    HWY_DYNAMIC_DISPATCH(smoothrow::ColumnsRow)(mix, left, weights, count, out);
}
#endif
