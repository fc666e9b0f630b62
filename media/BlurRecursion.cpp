#include "media/BlurRecursion.h"

#include <algorithm>
#include <type_traits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "media/BlurRecursion.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

// Each line goes through memory once in each direction: the forward pass reads the
// bytes and keeps the samples and its outputs, the backward pass adds its outputs to the
// forward ones and writes the bytes. Backward outputs are needed only a few steps on, so
// they live in a small ring that stays in the nearest cache. The newest output of each
// recursion, on which the next one waits, stays in a register.
#ifndef MEDIA_BLURRECURSION_RING
#define MEDIA_BLURRECURSION_RING
namespace blurrecursion {
// Backward outputs are kept for this many steps (a power of 2 above 4).
constexpr ptrdiff_t kRing = 8;
}
#endif

HWY_BEFORE_NAMESPACE();
namespace blurrecursion {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Four vectors of lines a group, so that enough recursions run at once to hide
// the wait of each on its previous output.
constexpr int kVectors = 4;

int LinesAtOnce() { return int(kVectors * hn::Lanes(hn::ScalableTag<double>())); }

template <int inside>
using Inside = std::integral_constant<int, inside>;

// Where sample k lies in a ring of kRing samples, `row` doubles each.
HWY_INLINE ptrdiff_t Slot(int k, ptrdiff_t row) { return ptrdiff_t(k & (kRing - 1)) * row; }

// Samples of one vector of lines from its bytes.
template <class D>
HWY_INLINE hn::Vec<D> Samples(D d, const BYTE* in)
{
    const hn::Rebind<int32_t, D> di;
    const hn::Rebind<uint8_t, D> d8;
    return hn::PromoteTo(d, hn::PromoteTo(di, hn::LoadU(d8, in)));
}

// Forward output k of one vector of lines, from its bytes `in`; x and y point at sample k
// of the samples and outputs (`row` doubles a sample), `first` at sample 0. `inside` of
// the older terms lie within the line, the others continue its first sample.
template <int inside, class D, class V = hn::Vec<D>>
HWY_INLINE V Forward(D d, const BlurCoefficients& c, const BYTE* in, double* x, const double* first, double* y,
                     ptrdiff_t row, V last)
{
    const V xk = Samples(d, in);
    hn::StoreU(xk, d, x);
    // Term 0, 0 + (n0 x - 0 x 0), is n0 x itself.
    V acc = hn::Mul(hn::Set(d, c.nPlus[0]), xk);
    if constexpr (inside >= 1)
        acc = hn::Add(acc, hn::Sub(hn::Mul(hn::Set(d, c.nPlus[1]), hn::LoadU(d, x - row)),
                                   hn::Mul(hn::Set(d, c.dPlus[1]), last)));
    for (int i = 2; i <= inside; ++i)
        acc = hn::Add(acc, hn::Sub(hn::Mul(hn::Set(d, c.nPlus[i]), hn::LoadU(d, x - i * row)),
                                   hn::Mul(hn::Set(d, c.dPlus[i]), hn::LoadU(d, y - i * row))));
    for (int i = inside + 1; i <= 4; ++i)
        acc = hn::Add(acc, hn::Mul(hn::Set(d, c.nPlus[i] - c.bdPlus[i]), hn::LoadU(d, first)));
    hn::StoreU(acc, d, y);
    return acc;
}

// Backward output m of one vector of lines, added to forward output `yPlus` and written
// as bytes to `out`; x points at sample m, `ring` at this vector's older backward
// outputs, `last` at the line's last sample. The recursion's term 0 is 0, and adding to
// 0 changes no value that reaches a byte, so the first term starts the sum.
template <int inside, class D, class V = hn::Vec<D>>
HWY_INLINE V Backward(D d, const BlurCoefficients& c, const double* x, const double* yPlus, double* ring, int m,
                      ptrdiff_t row, V next, const double* last, BYTE* out)
{
    V acc;
    if constexpr (inside >= 1)
        acc = hn::Sub(hn::Mul(hn::Set(d, c.nMinus[1]), hn::LoadU(d, x + row)), hn::Mul(hn::Set(d, c.dMinus[1]), next));
    else
        acc = hn::Mul(hn::Set(d, c.nMinus[1] - c.bdMinus[1]), hn::LoadU(d, last));
    for (int i = 2; i <= inside; ++i)
        acc = hn::Add(acc, hn::Sub(hn::Mul(hn::Set(d, c.nMinus[i]), hn::LoadU(d, x + i * row)),
                                   hn::Mul(hn::Set(d, c.dMinus[i]), hn::LoadU(d, ring + Slot(m + i, row)))));
    for (int i = std::max(inside + 1, 2); i <= 4; ++i)
        acc = hn::Add(acc, hn::Mul(hn::Set(d, c.nMinus[i] - c.bdMinus[i]), hn::LoadU(d, last)));
    hn::StoreU(acc, d, ring + Slot(m, row));

    // The sum in single precision, limited to 0..255 and rounded to the nearest, halves
    // to even, by adding 2^23: the float's low mantissa byte is then the result.
    const hn::Rebind<float, D> df;
    const hn::Rebind<uint32_t, D> du;
    const hn::Rebind<uint8_t, D> d8;
    const auto v = hn::Min(hn::Max(hn::DemoteTo(df, hn::Add(hn::LoadU(d, yPlus), acc)), hn::Zero(df)),
                           hn::Set(df, 255.0f));
    hn::StoreU(hn::TruncateTo(d8, hn::BitCast(du, hn::Add(v, hn::Set(df, 8388608.0f)))), d8, out);
    return acc;
}

// One group's forward recursion over all its samples, then its backward one.
template <class D>
HWY_INLINE void Group(D d, const BlurCoefficients& c, BYTE* samples, ptrdiff_t step, int n, double* work)
{
    const ptrdiff_t lanes = ptrdiff_t(hn::Lanes(d)), row = kVectors * lanes;
    double* const x = work;
    double* const yPlus = x + n * row;
    double* const ring = yPlus + n * row;
    auto l0 = hn::Zero(d), l1 = l0, l2 = l0, l3 = l0;

    auto forward = [&](auto inside, int k) __attribute__((always_inline)) {
        constexpr int t = decltype(inside)::value;
        const BYTE* in = samples + k * step;
        double* xk = x + k * row;
        double* y = yPlus + k * row;
        l0 = Forward<t>(d, c, in, xk, x, y, row, l0);
        l1 = Forward<t>(d, c, in + lanes, xk + lanes, x + lanes, y + lanes, row, l1);
        l2 = Forward<t>(d, c, in + 2 * lanes, xk + 2 * lanes, x + 2 * lanes, y + 2 * lanes, row, l2);
        l3 = Forward<t>(d, c, in + 3 * lanes, xk + 3 * lanes, x + 3 * lanes, y + 3 * lanes, row, l3);
    };
    auto backward = [&](auto inside, int m) __attribute__((always_inline)) {
        constexpr int t = decltype(inside)::value;
        BYTE* out = samples + m * step;
        const double* xm = x + m * row;
        const double* y = yPlus + m * row;
        const double* end = x + (n - 1) * row;
        l0 = Backward<t>(d, c, xm, y, ring, m, row, l0, end, out);
        l1 = Backward<t>(d, c, xm + lanes, y + lanes, ring + lanes, m, row, l1, end + lanes, out + lanes);
        l2 = Backward<t>(d, c, xm + 2 * lanes, y + 2 * lanes, ring + 2 * lanes, m, row, l2, end + 2 * lanes,
                         out + 2 * lanes);
        l3 = Backward<t>(d, c, xm + 3 * lanes, y + 3 * lanes, ring + 3 * lanes, m, row, l3, end + 3 * lanes,
                         out + 3 * lanes);
    };

    // The first four outputs of each direction reach past the line's end.
    const int head = std::min(n, 4);
    for (int k = 0; k < head; ++k) {
        switch (k) {
        case 0: forward(Inside<0>(), k); break;
        case 1: forward(Inside<1>(), k); break;
        case 2: forward(Inside<2>(), k); break;
        default: forward(Inside<3>(), k); break;
        }
    }
    for (int k = 4; k < n; ++k) forward(Inside<4>(), k);
    for (int k = 0; k < head; ++k) {
        switch (k) {
        case 0: backward(Inside<0>(), n - 1); break;
        case 1: backward(Inside<1>(), n - 2); break;
        case 2: backward(Inside<2>(), n - 3); break;
        default: backward(Inside<3>(), n - 4); break;
        }
    }
    for (int m = n - 5; m >= 0; --m) backward(Inside<4>(), m);
}

void Run(const BlurCoefficients& coefficients, BYTE* first, ptrdiff_t apart, int count, ptrdiff_t step, int n,
         double* work)
{
    // A copy that no store can reach, so that the factors stay in registers.
    const BlurCoefficients c = coefficients;
    const hn::ScalableTag<double> d;
    for (int g = 0; g < count; ++g) Group(d, c, first + apart * g, step, n, work);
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

size_t BlurWorkSize(int n, int lines) { return (2 * size_t(n) + size_t(blurrecursion::kRing)) * size_t(lines); }

void RunBlurRecursions(const BlurCoefficients& c, BYTE* first, ptrdiff_t apart, int count, ptrdiff_t step, int n,
                       double* work)
{
    HWY_DYNAMIC_DISPATCH(blurrecursion::Run)(c, first, apart, count, step, n, work);
}
#endif
