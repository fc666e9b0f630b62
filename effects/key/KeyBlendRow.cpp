/*
 * Blends a pixel row in two stages. foreach_target compiles the vector code once per instruction
 * set, and BlendKeyRow, compiled once under HWY_ONCE, dispatches to the BlendPixels that suits the
 * running CPU. That function reports how many pixels it finished and the scalar loop does the
 * rest. Both loops truncate after each division by 255 at the same two places, so a pixel's result
 * does not depend on which loop handled it.
 */
#include "effects/key/KeyBlendRow.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "effects/key/KeyBlendRow.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace keyblend {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whole vectors of pixels from the start of the row; returns how many were done.
int BlendPixels(const BYTE* overlay, const BYTE* background, const BYTE* mask, const BYTE* scale, BYTE* out,
                int width)
{
    const hn::ScalableTag<uint16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const hn::RebindToSigned<decltype(d16)> di16;
    using V = hn::Vec<decltype(d16)>;
    const int n = int(hn::Lanes(d16));
    // Multiplying by 0x8081 and dropping 23 bits (16 in MulHigh, 7 in the shift) divides by 255:
    // 65025 x 32897 >> 23 is 255.
    const V full = hn::Set(d16, 255), magic = hn::Set(d16, 0x8081);
    // v / 255 for every v up to 65535.
    auto div255 = [&](V v) { return hn::ShiftRight<7>(hn::MulHigh(v, magic)); };
    int x = 0;
    for (; x + n <= width; x += n) {
        hn::Vec<decltype(d8)> o8[3], b8[3];
        hn::LoadInterleaved3(d8, overlay + size_t(x) * 3, o8[0], o8[1], o8[2]);
        hn::LoadInterleaved3(d8, background + size_t(x) * 3, b8[0], b8[1], b8[2]);
        const V m = hn::PromoteTo(d16, hn::LoadU(d8, mask + x)), keep = hn::Sub(full, m);
        V result[3];
        for (int c = 0; c < 3; ++c) {
            V back = hn::PromoteTo(d16, b8[c]);
            if (scale) back = div255(hn::Mul(back, hn::PromoteTo(d16, hn::LoadU(d8, scale + x))));
            // The two weights add up to 255, so the sum is at most 255 x 255 = 65025 and fits an
            // unsigned 16-bit lane.
            result[c] = div255(hn::Add(hn::Mul(keep, hn::PromoteTo(d16, o8[c])), hn::Mul(m, back)));
        }
        auto bytes = [&](V v) { return hn::DemoteTo(d8, hn::BitCast(di16, v)); };  // every lane <= 255
        hn::StoreInterleaved3(bytes(result[0]), bytes(result[1]), bytes(result[2]), d8, out + size_t(x) * 3);
    }
    return x;
}

}  // namespace HWY_NAMESPACE
}  // namespace keyblend
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace keyblend {
HWY_EXPORT(BlendPixels);
}

void BlendKeyRow(const BYTE* overlay, const BYTE* background, const BYTE* mask, const BYTE* scale, BYTE* out,
                 int width)
{
    int x = HWY_DYNAMIC_DISPATCH(keyblend::BlendPixels)(overlay, background, mask, scale, out, width);
    for (; x < width; ++x) {
        const unsigned m = mask[x];
        for (int c = 0; c < 3; ++c) {
            const size_t i = size_t(x) * 3 + size_t(c);
            const unsigned back = scale ? background[i] * unsigned(scale[x]) / 255 : background[i];
            out[i] = BYTE(((255 - m) * overlay[i] + m * back) / 255);
        }
    }
}
#endif
