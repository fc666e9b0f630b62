#include "effects/filters/HueShiftRow.h"

#include <algorithm>
#include <cstdint>

#include "media/ColorSpace.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "effects/filters/HueShiftRow.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"
#include "media/Hsv1536-inl.h"

#if HWY_ONCE
namespace huerow {

// RgbToHsv1536, the shifts and Hsv1536ToRgb for channels 0..255: every quotient is exact
// and every division by 256 is of a number that is not negative.
inline void ShiftPixel(BYTE* p, int hueShift, int saturationShift)
{
    const unsigned max = std::max({p[0], p[1], p[2]});
    int h, s;
    ByteRgbToHsv1536(p[2], p[1], p[0], h, s);
    h += hueShift;
    if (h < 0) h += 1536;
    if (h >= 1536) h -= 1536;
    s = std::clamp(s + saturationShift, 0, 255);
    if (s == 0) {
        p[0] = p[1] = p[2] = BYTE(max);
        return;
    }
    const unsigned f = unsigned(h) & 255, w = max >> 2, su = unsigned(s);
    const unsigned values[4] = {max, ((256 - (((255 - f) * su) >> 8)) * w >> 8) << 2, ((256 - su) * w >> 8) << 2,
                                ((256 - ((f * su) >> 8)) * w >> 8) << 2};  // value, t, p, q
    // Which of them red, green and blue take in each sixth of the wheel.
    static constexpr BYTE kPick[6][3] = {{0, 1, 2}, {3, 0, 2}, {2, 0, 1}, {2, 3, 0}, {1, 2, 0}, {0, 2, 3}};
    const BYTE* pick = kPick[h >> 8];
    p[2] = BYTE(values[pick[0]]);
    p[1] = BYTE(values[pick[1]]);
    p[0] = BYTE(values[pick[2]]);
}


}  // namespace huerow
#endif

HWY_BEFORE_NAMESPACE();
namespace huerow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whole vectors of pixels from the start of the row; returns how many were done.
int ShiftPixels(BYTE* row, int width, int hueShift, int saturationShift)
{
    const hn::ScalableTag<int32_t> di;
    const hn::Rebind<uint8_t, decltype(di)> d8;
    using V = hn::Vec<decltype(di)>;
    const int n = int(hn::Lanes(di));
    const V zero = hn::Zero(di), one = hn::Set(di, 1), full = hn::Set(di, 256), wheel = hn::Set(di, 1536);
    const V hShift = hn::Set(di, hueShift), sShift = hn::Set(di, saturationShift), top = hn::Set(di, 255);
    int x = 0;
    for (; x + n <= width; x += n) {
        BYTE* p = row + size_t(x) * 3;
        hn::Vec<decltype(d8)> b8, g8, r8;
        hn::LoadInterleaved3(d8, p, b8, g8, r8);
        const V b = hn::PromoteTo(di, b8), g = hn::PromoteTo(di, g8), r = hn::PromoteTo(di, r8);
        V h, s0, max;
        hsv1536::HWY_NAMESPACE::RgbToHsv1536(di, r, g, b, h, s0, max);
        h = hn::Add(h, hShift);
        h = hn::IfThenElse(hn::Lt(h, zero), hn::Add(h, wheel), h);
        h = hn::IfThenElse(hn::Lt(h, wheel), h, hn::Sub(h, wheel));
        const V s = hn::Min(hn::Max(hn::Add(s0, sShift), zero), top);

        const V f = hn::And(h, top), sector = hn::ShiftRight<8>(h), w = hn::ShiftRight<2>(max);
        auto scaled = [&](V k) { return hn::ShiftLeft<2>(hn::ShiftRight<8>(hn::Mul(k, w))); };
        const V pp = scaled(hn::Sub(full, s));
        const V q = scaled(hn::Sub(full, hn::ShiftRight<8>(hn::Mul(f, s))));
        const V t = scaled(hn::Sub(full, hn::ShiftRight<8>(hn::Mul(hn::Sub(top, f), s))));
        const auto s0m = hn::Eq(sector, zero), s1 = hn::Eq(sector, one), s2 = hn::Eq(sector, hn::Set(di, 2)),
                   s3 = hn::Eq(sector, hn::Set(di, 3)), s4 = hn::Eq(sector, hn::Set(di, 4));
        // By sector: red v q p p t v, green t v v q p p, blue p p t v v q.
        V red = hn::IfThenElse(s1, q, hn::IfThenElse(hn::Or(s2, s3), pp, hn::IfThenElse(s4, t, max)));
        V green = hn::IfThenElse(s0m, t, hn::IfThenElse(hn::Or(s1, s2), max, hn::IfThenElse(s3, q, pp)));
        V blue = hn::IfThenElse(hn::Or(s0m, s1), pp, hn::IfThenElse(s2, t, hn::IfThenElse(hn::Or(s3, s4), max, q)));
        const auto grey = hn::Eq(s, zero);
        red = hn::IfThenElse(grey, max, red);
        green = hn::IfThenElse(grey, max, green);
        blue = hn::IfThenElse(grey, max, blue);
        hn::StoreInterleaved3(hn::DemoteTo(d8, blue), hn::DemoteTo(d8, green), hn::DemoteTo(d8, red), d8, p);
    }
    return x;
}

}  // namespace HWY_NAMESPACE
}  // namespace huerow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace huerow {
HWY_EXPORT(ShiftPixels);
}

void ShiftHueRow(BYTE* row, int width, int hueShift, int saturationShift)
{
    int x = HWY_DYNAMIC_DISPATCH(huerow::ShiftPixels)(row, width, hueShift, saturationShift);
    for (BYTE* p = row + size_t(x) * 3; x < width; ++x, p += 3) huerow::ShiftPixel(p, hueShift, saturationShift);
}
#endif
