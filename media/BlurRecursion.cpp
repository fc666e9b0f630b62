#include "media/BlurRecursion.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "media/BlurRecursion.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace blurrecursion {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Four vectors of lines a group, so that four recursions of each direction run at once.
int LinesAtOnce() { return int(4 * hn::Lanes(hn::ScalableTag<double>())); }

// Output k of the forward and output m of the backward recursion; `inside` of the
// older terms lie within the line, the others continue the end sample and its steady state.
template <int inside, class D>
HWY_INLINE void Recur(D d, const BlurCoefficients& c, const double* x, double* yp, double* ym, int k, int m, int lines)
{
    const ptrdiff_t n = ptrdiff_t(hn::Lanes(d));
    using V = hn::Vec<D>;
    // Term 0 of the forward recursion, 0 + (n0 x - 0 x 0), is n0 x itself; the backward
    // one, with n0 and d0 both 0, is 0.
    const V np0 = hn::Set(d, c.nPlus[0]);
    const double* x0 = x + ptrdiff_t(k) * lines;
    V a0 = hn::Mul(np0, hn::LoadU(d, x0)), a1 = hn::Mul(np0, hn::LoadU(d, x0 + n));
    V a2 = hn::Mul(np0, hn::LoadU(d, x0 + 2 * n)), a3 = hn::Mul(np0, hn::LoadU(d, x0 + 3 * n));
    V b0 = hn::Zero(d), b1 = b0, b2 = b0, b3 = b0;
    // One term of one vector of lines: acc += nc x - dc y.
    auto term = [&](V& acc, const V& nc, const V& dc, const double* xs, const double* ys) {
        acc = hn::Add(acc, hn::Sub(hn::Mul(nc, hn::LoadU(d, xs)), hn::Mul(dc, hn::LoadU(d, ys))));
    };
    for (int i = 1; i <= inside; ++i) {
        const double* xp = x + ptrdiff_t(k - i) * lines;
        const double* xm = x + ptrdiff_t(m + i) * lines;
        const double* yo = yp + ptrdiff_t(k - i) * lines;
        const double* zo = ym + ptrdiff_t(m + i) * lines;
        const V np = hn::Set(d, c.nPlus[i]), dp = hn::Set(d, c.dPlus[i]);
        const V nm = hn::Set(d, c.nMinus[i]), dm = hn::Set(d, c.dMinus[i]);
        term(a0, np, dp, xp, yo);
        term(a1, np, dp, xp + n, yo + n);
        term(a2, np, dp, xp + 2 * n, yo + 2 * n);
        term(a3, np, dp, xp + 3 * n, yo + 3 * n);
        term(b0, nm, dm, xm, zo);
        term(b1, nm, dm, xm + n, zo + n);
        term(b2, nm, dm, xm + 2 * n, zo + 2 * n);
        term(b3, nm, dm, xm + 3 * n, zo + 3 * n);
    }
    const double* iPlus = x;
    const double* iMinus = x + ptrdiff_t(k + m) * lines;  // the last sample
    for (int i = inside + 1; i <= 4; ++i) {
        const V fp = hn::Set(d, c.nPlus[i] - c.bdPlus[i]), fm = hn::Set(d, c.nMinus[i] - c.bdMinus[i]);
        a0 = hn::Add(a0, hn::Mul(fp, hn::LoadU(d, iPlus)));
        a1 = hn::Add(a1, hn::Mul(fp, hn::LoadU(d, iPlus + n)));
        a2 = hn::Add(a2, hn::Mul(fp, hn::LoadU(d, iPlus + 2 * n)));
        a3 = hn::Add(a3, hn::Mul(fp, hn::LoadU(d, iPlus + 3 * n)));
        b0 = hn::Add(b0, hn::Mul(fm, hn::LoadU(d, iMinus)));
        b1 = hn::Add(b1, hn::Mul(fm, hn::LoadU(d, iMinus + n)));
        b2 = hn::Add(b2, hn::Mul(fm, hn::LoadU(d, iMinus + 2 * n)));
        b3 = hn::Add(b3, hn::Mul(fm, hn::LoadU(d, iMinus + 3 * n)));
    }
    double* out = yp + ptrdiff_t(k) * lines;
    hn::StoreU(a0, d, out);
    hn::StoreU(a1, d, out + n);
    hn::StoreU(a2, d, out + 2 * n);
    hn::StoreU(a3, d, out + 3 * n);
    out = ym + ptrdiff_t(m) * lines;
    hn::StoreU(b0, d, out);
    hn::StoreU(b1, d, out + n);
    hn::StoreU(b2, d, out + 2 * n);
    hn::StoreU(b3, d, out + 3 * n);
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
