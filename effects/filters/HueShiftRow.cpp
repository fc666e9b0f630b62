#include "effects/filters/HueShiftRow.h"

#include <algorithm>
#include <cstdint>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "effects/filters/HueShiftRow.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

#if HWY_ONCE
namespace huerow {

// 2^32 / d rounded up: (n * entry) >> 32 is n / d for every n below 2^16 and d in 1..255,
// so the conversions' divisions become multiplications.
struct Reciprocals {
    uint64_t of[256];
    Reciprocals()
    {
        of[0] = 0;
        for (uint64_t d = 1; d < 256; ++d) of[d] = ((uint64_t(1) << 32) + d - 1) / d;
    }
};
const Reciprocals kReciprocals;

inline unsigned Divide(unsigned n, unsigned d) { return unsigned((n * kReciprocals.of[d]) >> 32); }

// RgbToHsv1536, the shifts and Hsv1536ToRgb for channels 0..255: every quotient is exact
// and every division by 256 is of a number that is not negative.
inline void ShiftPixel(BYTE* p, int hueShift, int saturationShift)
{
    const unsigned r = p[2], g = p[1], b = p[0];
    const unsigned max = std::max({r, g, b}), min = std::min({r, g, b});
    int h = 0, s = 0;
    if (max != 0) {
        const unsigned d = max - min;
        s = int(Divide(d * 256, max));
        if (s != 0) {
            const int rc = int(Divide((max - r) * 256, d)), gc = int(Divide((max - g) * 256, d)),
                      bc = int(Divide((max - b) * 256, d));
            h = r == max ? bc - gc : g == max ? rc - bc + 512 : gc - rc + 1024;
            if (h < 0) h += 1536;
        }
    }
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

// Whole vectors of pixels from the start of the row; returns how many were done. The
// quotients are truncated single-precision divisions: with numerators below 2^16 and
// divisors below 256 the rounded quotient never reaches the next whole number.
int ShiftPixels(BYTE* row, int width, int hueShift, int saturationShift)
{
    const hn::ScalableTag<int32_t> di;
    const hn::Rebind<float, decltype(di)> df;
    const hn::Rebind<uint8_t, decltype(di)> d8;
    using V = hn::Vec<decltype(di)>;
    const int n = int(hn::Lanes(di));
    const V zero = hn::Zero(di), one = hn::Set(di, 1), full = hn::Set(di, 256), wheel = hn::Set(di, 1536);
    const V hShift = hn::Set(di, hueShift), sShift = hn::Set(di, saturationShift), top = hn::Set(di, 255);
    auto divide = [&](V num, V den) { return hn::ConvertTo(di, hn::Div(hn::ConvertTo(df, num), hn::ConvertTo(df, den))); };
    int x = 0;
    for (; x + n <= width; x += n) {
        BYTE* p = row + size_t(x) * 3;
        hn::Vec<decltype(d8)> b8, g8, r8;
        hn::LoadInterleaved3(d8, p, b8, g8, r8);
        const V b = hn::PromoteTo(di, b8), g = hn::PromoteTo(di, g8), r = hn::PromoteTo(di, r8);
        const V max = hn::Max(r, hn::Max(g, b)), min = hn::Min(r, hn::Min(g, b));
        const V d = hn::Sub(max, min);
        const V s0 = divide(hn::ShiftLeft<8>(d), hn::Max(max, one));  // 0 where max is 0
        const V dd = hn::Max(d, one);
        const V rc = divide(hn::ShiftLeft<8>(hn::Sub(max, r)), dd), gc = divide(hn::ShiftLeft<8>(hn::Sub(max, g)), dd),
                bc = divide(hn::ShiftLeft<8>(hn::Sub(max, b)), dd);
        V h = hn::IfThenElse(hn::Eq(r, max), hn::Sub(bc, gc),
                             hn::IfThenElse(hn::Eq(g, max), hn::Add(hn::Sub(rc, bc), hn::Set(di, 512)),
                                            hn::Add(hn::Sub(gc, rc), hn::Set(di, 1024))));
        h = hn::IfThenZeroElse(hn::Eq(s0, zero), h);
        h = hn::IfThenElse(hn::Lt(h, zero), hn::Add(h, wheel), h);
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
