/*
 * Marks the pixels of a row that fall in a hue and saturation band, working on a mask that already
 * holds bytes. KeyChromaRow dispatches to the KeyPixels compiled for the running CPU, then
 * finishes the pixels that do not fill a vector with a scalar loop. The two apply the same
 * inclusive limits, so a change to one test must be made in the other as well.
 */
#include "effects/key/KeyChromaRow.h"

#include "media/ColorSpace.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "effects/key/KeyChromaRow.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "media/Hsv1536-inl.h"

HWY_BEFORE_NAMESPACE();
namespace keychroma {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whole vectors of pixels from the start of the row; returns how many were done.
int KeyPixels(const BYTE* pixels, int width, const ChromaBand& band, BYTE* mask)
{
    const hn::ScalableTag<int32_t> di;
    const hn::Rebind<uint8_t, decltype(di)> d8;
    using V = hn::Vec<decltype(di)>;
    const int n = int(hn::Lanes(di));
    const V hueLow = hn::Set(di, band.hueLow), hueHigh = hn::Set(di, band.hueHigh);
    const V satLow = hn::Set(di, band.saturationLow), satHigh = hn::Set(di, band.saturationHigh);
    const V keyed = hn::Set(di, 255), faded = hn::Set(di, band.faded);
    // With hueLow 1400 and hueHigh 100, hue 1500 passes by the lower limit, hue 50 by the upper
    // one, and 700 by neither. Hence a wrapping band joins the two tests with Or, a plain one with
    // And.
    const bool wraps = band.hueLow > band.hueHigh;
    int x = 0;
    for (; x + n <= width; x += n) {
        hn::Vec<decltype(d8)> b8, g8, r8;
        hn::LoadInterleaved3(d8, pixels + size_t(x) * 3, b8, g8, r8);
        V hue, sat, max;
        hsv1536::HWY_NAMESPACE::RgbToHsv1536(di, hn::PromoteTo(di, r8), hn::PromoteTo(di, g8), hn::PromoteTo(di, b8),
                                             hue, sat, max);
        const auto above = hn::Not(hn::Lt(hue, hueLow)), below = hn::Not(hn::Gt(hue, hueHigh));
        auto matches = hn::Not(hn::Or(hn::Lt(sat, satLow), hn::Gt(sat, satHigh)));
        if (!band.anyHue) matches = hn::And(matches, wraps ? hn::Or(above, below) : hn::And(above, below));
        const V old = hn::PromoteTo(di, hn::LoadU(d8, mask + x));
        // The old byte is read back because a vector cannot skip single pixels: lanes that held
        // 255 are written as 255 again.
        const V value = hn::IfThenElse(hn::Or(matches, hn::Eq(old, keyed)), keyed, faded);
        hn::StoreU(hn::DemoteTo(d8, value), d8, mask + x);
    }
    return x;
}

}  // namespace HWY_NAMESPACE
}  // namespace keychroma
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace keychroma {
HWY_EXPORT(KeyPixels);
}

void KeyChromaRow(const BYTE* pixels, int width, const ChromaBand& band, BYTE* mask)
{
    int x = HWY_DYNAMIC_DISPATCH(keychroma::KeyPixels)(pixels, width, band, mask);
    // Pixel bytes lie in the order blue, green, red, so red is p[2].
    for (const BYTE* p = pixels + size_t(x) * 3; x < width; ++x, p += 3) {
        if (mask[x] == 255) continue;
        int hue, sat;
        ByteRgbToHsv1536(p[2], p[1], p[0], hue, sat);
        const bool huePasses = band.anyHue || (band.hueLow <= band.hueHigh ? band.hueLow <= hue && hue <= band.hueHigh
                                                                           : hue >= band.hueLow || hue <= band.hueHigh);
        mask[x] = huePasses && band.saturationLow <= sat && sat <= band.saturationHigh ? 255 : band.faded;
    }
}
#endif
