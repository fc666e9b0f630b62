#include "media/BlurRecursion.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "media/BlurRecursion.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace blurrecursion {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Two vectors of lines a group, so that two recursions of each direction run at once.
int LinesAtOnce() { return int(2 * hn::Lanes(hn::ScalableTag<double>())); }

// Output k of the forward and output m of the backward recursion; `inside` of the
// older terms lie within the line, the others continue the end sample and its steady state.
template <int inside, class D>
HWY_INLINE void Recur(D d, const BlurCoefficients& c, const double* x, double* yp, double* ym, int k, int m, int lines)
{
    const size_t n = hn::Lanes(d);
    using V = hn::Vec<D>;
    V a0 = hn::Zero(d), a1 = hn::Zero(d), b0 = hn::Zero(d), b1 = hn::Zero(d);
    for (int i = 0; i <= inside; ++i) {
        const double* xp = x + ptrdiff_t(k - i) * lines;
        const double* xm = x + ptrdiff_t(m + i) * lines;
        const V np = hn::Set(d, c.nPlus[i]), dp = hn::Set(d, c.dPlus[i]);
        const V nm = hn::Set(d, c.nMinus[i]), dm = hn::Set(d, c.dMinus[i]);
        // Term 0 meets the output itself, still 0.
        const V yo0 = i == 0 ? a0 : hn::LoadU(d, yp + ptrdiff_t(k - i) * lines);
        const V yo1 = i == 0 ? a1 : hn::LoadU(d, yp + ptrdiff_t(k - i) * lines + n);
        const V zo0 = i == 0 ? b0 : hn::LoadU(d, ym + ptrdiff_t(m + i) * lines);
        const V zo1 = i == 0 ? b1 : hn::LoadU(d, ym + ptrdiff_t(m + i) * lines + n);
        a0 = hn::Add(a0, hn::Sub(hn::Mul(np, hn::LoadU(d, xp)), hn::Mul(dp, yo0)));
        a1 = hn::Add(a1, hn::Sub(hn::Mul(np, hn::LoadU(d, xp + n)), hn::Mul(dp, yo1)));
        b0 = hn::Add(b0, hn::Sub(hn::Mul(nm, hn::LoadU(d, xm)), hn::Mul(dm, zo0)));
        b1 = hn::Add(b1, hn::Sub(hn::Mul(nm, hn::LoadU(d, xm + n)), hn::Mul(dm, zo1)));
    }
    const double* iPlus = x;
    const double* iMinus = x + ptrdiff_t(k + m) * lines;  // the last sample
    for (int i = inside + 1; i <= 4; ++i) {
        const V fp = hn::Set(d, c.nPlus[i] - c.bdPlus[i]), fm = hn::Set(d, c.nMinus[i] - c.bdMinus[i]);
        a0 = hn::Add(a0, hn::Mul(fp, hn::LoadU(d, iPlus)));
        a1 = hn::Add(a1, hn::Mul(fp, hn::LoadU(d, iPlus + n)));
        b0 = hn::Add(b0, hn::Mul(fm, hn::LoadU(d, iMinus)));
        b1 = hn::Add(b1, hn::Mul(fm, hn::LoadU(d, iMinus + n)));
    }
    hn::StoreU(a0, d, yp + ptrdiff_t(k) * lines);
    hn::StoreU(a1, d, yp + ptrdiff_t(k) * lines + n);
    hn::StoreU(b0, d, ym + ptrdiff_t(m) * lines);
    hn::StoreU(b1, d, ym + ptrdiff_t(m) * lines + n);
}

void Run(const BlurCoefficients& c, const BYTE* in, double* x, double* yp, double* ym, BYTE* out, int n, int lines)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<int32_t, decltype(d)> di;
    const hn::Rebind<float, decltype(d)> df;
    const hn::Rebind<uint8_t, decltype(d)> d8;
    const size_t count = size_t(n) * size_t(lines);
    const size_t step = hn::Lanes(d);
    for (size_t i = 0; i < count; i += step)
        hn::StoreU(hn::PromoteTo(d, hn::PromoteTo(di, hn::LoadU(d8, in + i))), d, x + i);
    for (int k = 0; k < n; ++k) {
        const int m = n - 1 - k;
        switch (k < 4 ? k : 4) {
        case 0: Recur<0>(d, c, x, yp, ym, k, m, lines); break;
        case 1: Recur<1>(d, c, x, yp, ym, k, m, lines); break;
        case 2: Recur<2>(d, c, x, yp, ym, k, m, lines); break;
        case 3: Recur<3>(d, c, x, yp, ym, k, m, lines); break;
        default: Recur<4>(d, c, x, yp, ym, k, m, lines); break;
        }
    }
    // The sum in single precision, limited to 0..255 and rounded to the nearest, halves
    // to even: adding and taking away 2^23 does that for a float in 0..255.
    const auto zero = hn::Zero(df), top = hn::Set(df, 255.0f), shift = hn::Set(df, 8388608.0f);
    for (size_t i = 0; i < count; i += step) {
        const auto v = hn::DemoteTo(df, hn::Add(hn::LoadU(d, yp + i), hn::LoadU(d, ym + i)));
        const auto rounded = hn::Sub(hn::Add(hn::Min(hn::Max(v, zero), top), shift), shift);
        hn::StoreU(hn::DemoteTo(d8, hn::ConvertTo(di, rounded)), d8, out + i);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace blurrecursion
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace blurrecursion {
HWY_EXPORT(LinesAtOnce);
HWY_EXPORT(Run);
}

int BlurLinesAtOnce() { return HWY_DYNAMIC_DISPATCH(blurrecursion::LinesAtOnce)(); }

void RunBlurRecursions(const BlurCoefficients& c, const BYTE* in, double* x, double* yPlus, double* yMinus, BYTE* out,
                       int n, int lines)
{
    HWY_DYNAMIC_DISPATCH(blurrecursion::Run)(c, in, x, yPlus, yMinus, out, n, lines);
}
#endif
