// RgbToHsv1536 on vectors of channels 0..255 (32-bit lanes), for the pixel loops that
// convert whole rows. Included once per target inside the caller's Highway pass.
#if defined(MEDIA_HSV1536_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef MEDIA_HSV1536_INL_H_
#undef MEDIA_HSV1536_INL_H_
#else
#define MEDIA_HSV1536_INL_H_
#endif

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace hsv1536 {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Hue and saturation as RgbToHsv1536 gives them; max is the value. The quotients are
// truncated single-precision divisions: with numerators below 2^16 and divisors below
// 256 the rounded quotient never reaches the next whole number.
template <class D, class V = hn::Vec<D>>
HWY_INLINE void RgbToHsv1536(D di, V r, V g, V b, V& hue, V& saturation, V& max)
{
    const hn::Rebind<float, D> df;
    const V zero = hn::Zero(di), one = hn::Set(di, 1);
    auto divide = [&](V num, V den) { return hn::ConvertTo(di, hn::Div(hn::ConvertTo(df, num), hn::ConvertTo(df, den))); };
    max = hn::Max(r, hn::Max(g, b));
    const V d = hn::Sub(max, hn::Min(r, hn::Min(g, b)));
    saturation = divide(hn::ShiftLeft<8>(d), hn::Max(max, one));  // 0 where max is 0
    const V dd = hn::Max(d, one);
    const V rc = divide(hn::ShiftLeft<8>(hn::Sub(max, r)), dd), gc = divide(hn::ShiftLeft<8>(hn::Sub(max, g)), dd),
            bc = divide(hn::ShiftLeft<8>(hn::Sub(max, b)), dd);
    V h = hn::IfThenElse(hn::Eq(r, max), hn::Sub(bc, gc),
                         hn::IfThenElse(hn::Eq(g, max), hn::Add(hn::Sub(rc, bc), hn::Set(di, 512)),
                                        hn::Add(hn::Sub(gc, rc), hn::Set(di, 1024))));
    h = hn::IfThenZeroElse(hn::Eq(saturation, zero), h);
    hue = hn::IfThenElse(hn::Lt(h, zero), hn::Add(h, hn::Set(di, 1536)), h);
}

}  // namespace HWY_NAMESPACE
}  // namespace hsv1536
HWY_AFTER_NAMESPACE();

#endif
