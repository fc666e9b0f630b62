/*
 * Converts a bitmap two picture rows at a time, since each chroma row covers two rows of pixels.
 * For each pair the vector code does as many whole runs as fit and returns the column it reached,
 * and the plain loop finishes from there. Both use the same weights and rounding, so a change to
 * one must be made in the other, or the picture would differ along the seam.
 */
#include "platform/dshow/FullRangeYuv420.h"

#undef HWY_TARGET_INCLUDE
// Highway includes this file again through this path, once for each further processor target, so
// the path must keep naming this file.
#define HWY_TARGET_INCLUDE "platform/dshow/FullRangeYuv420.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace fullrange {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Whole runs of 2 x lanes pixels of a pair of picture rows from the left; returns how many
// pixels were done. `yBottom` null: the bottom row only stands in for a missing one.
#if HWY_TARGET == HWY_SCALAR
// One lane cannot pair neighbours: the plain loop does the row.
int RowPair(const BYTE*, const BYTE*, int, BYTE*, BYTE*, BYTE*, BYTE*) { return 0; }
#else
int RowPair(const BYTE* top, const BYTE* bottom, int width, BYTE* yTop, BYTE* yBottom, BYTE* cb, BYTE* cr)
{
    const hn::ScalableTag<int32_t> di;
    const hn::Rebind<uint8_t, decltype(di)> d8;
    using V = hn::Vec<decltype(di)>;
    const int n = int(hn::Lanes(di));
    // The luma weights add up to 65536, so white gives exactly 255 after the shift by 16 and no
    // result leaves the byte range.
    const V kYr = hn::Set(di, 19595), kYg = hn::Set(di, 38470), kYb = hn::Set(di, 7471), kYhalf = hn::Set(di, 32768);
    // Each set of chroma weights adds up to zero, so grey gives 128. The shift is 18, not 16,
    // because the inputs are sums of four pixels. Pure blue reaches 256 (32768 * 1020 plus the
    // offset, over 2^18), which DemoteTo saturates to 255, as the plain functions clamp it.
    const V kBr = hn::Set(di, -11059), kBg = hn::Set(di, -21709), kHalfScale = hn::Set(di, 32768);
    const V kRg = hn::Set(di, -27439), kRb = hn::Set(di, -5329), kOffset = hn::Set(di, (128 << 18) + (1 << 17));
    struct Pixels {
        V b, g, r;
    };
    auto load = [&](const BYTE* p) {
        hn::Vec<decltype(d8)> b8, g8, r8;
        hn::LoadInterleaved3(d8, p, b8, g8, r8);
        return Pixels{hn::PromoteTo(di, b8), hn::PromoteTo(di, g8), hn::PromoteTo(di, r8)};
    };
    auto luma = [&](const Pixels& p, BYTE* out) {
        const V y = hn::Add(hn::Add(hn::Mul(p.r, kYr), hn::Mul(p.g, kYg)), hn::Add(hn::Mul(p.b, kYb), kYhalf));
        hn::StoreU(hn::DemoteTo(d8, hn::ShiftRight<16>(y)), d8, out);
    };
    // The four pixels of each block summed: lanes in pairs across both rows.
    auto blocks = [&](V topLo, V topHi, V bottomLo, V bottomHi) {
        const V lo = hn::Add(topLo, bottomLo), hi = hn::Add(topHi, bottomHi);
        // With four lanes, the even lanes hold pixels 0, 2, 4, 6 and the odd ones 1, 3, 5, 7;
        // adding them gives the blocks 0+1, 2+3, 4+5 and 6+7 in order.
        return hn::Add(hn::ConcatEven(di, hi, lo), hn::ConcatOdd(di, hi, lo));
    };
    int x = 0;
    // A run needs 2 * n whole pixels, so nothing is read past the row. At four lanes and width 21
    // this stops at 16; the result is always even, so the tail starts on a block's edge.
    for (; x + 2 * n <= width; x += 2 * n) {
        const size_t at = size_t(x) * 3, next = size_t(x + n) * 3;
        const Pixels t0 = load(top + at), t1 = load(top + next), b0 = load(bottom + at), b1 = load(bottom + next);
        luma(t0, yTop + x);
        luma(t1, yTop + x + n);
        if (yBottom) {
            luma(b0, yBottom + x);
            luma(b1, yBottom + x + n);
        }
        const V r4 = blocks(t0.r, t1.r, b0.r, b1.r), g4 = blocks(t0.g, t1.g, b0.g, b1.g),
                b4 = blocks(t0.b, t1.b, b0.b, b1.b);
        const V u = hn::Add(hn::Add(hn::Mul(r4, kBr), hn::Mul(g4, kBg)), hn::Add(hn::Mul(b4, kHalfScale), kOffset));
        const V v = hn::Add(hn::Add(hn::Mul(r4, kHalfScale), hn::Mul(g4, kRg)), hn::Add(hn::Mul(b4, kRb), kOffset));
        hn::StoreU(hn::DemoteTo(d8, hn::ShiftRight<18>(u)), d8, cb + x / 2);
        hn::StoreU(hn::DemoteTo(d8, hn::ShiftRight<18>(v)), d8, cr + x / 2);
    }
    return x;
}
#endif

}  // namespace HWY_NAMESPACE
}  // namespace fullrange
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace fullrange {
// Builds the table of RowPair versions from which HWY_DYNAMIC_DISPATCH picks one for the running
// processor.
HWY_EXPORT(RowPair);

void RowPairTail(const BYTE* top, const BYTE* bottom, int x, int width, BYTE* yTop, BYTE* yBottom, BYTE* cb, BYTE* cr)
{
    for (int i = x; i < width; ++i) {
        const BYTE* t = top + size_t(i) * 3;
        yTop[i] = FullRangeY(t[2], t[1], t[0]);
        if (yBottom) {
            const BYTE* b = bottom + size_t(i) * 3;
            yBottom[i] = FullRangeY(b[2], b[1], b[0]);
        }
    }
    for (int i = x; i < width; i += 2) {
        // On an odd width the last column is counted twice, so the sum still holds four pixels, as
        // the chroma weights expect.
        const size_t a = size_t(i) * 3, b = size_t(i + 1 < width ? i + 1 : i) * 3;
        int32_t s[3];
        for (int k = 0; k < 3; ++k) s[k] = top[a + k] + top[b + k] + bottom[a + k] + bottom[b + k];
        cb[i / 2] = FullRangeCb(s[2], s[1], s[0]);
        cr[i / 2] = FullRangeCr(s[2], s[1], s[0]);
    }
}
}  // namespace fullrange

void DibToFullRangeYuv420(const BYTE* bits, int64_t stride, int width, int height, BYTE* const planes[3],
                          const int linesize[3])
{
    // The last memory row is the picture's top.
    auto row = [&](int y) { return bits + stride * (height - 1 - y); };
    for (int y = 0; y < height; y += 2) {
        const bool pair = y + 1 < height;
        const BYTE* top = row(y);
        // On an odd height the last row is paired with itself for chroma, and the null yBottom
        // keeps a luma row from being written past the picture. The chroma planes thus need
        // (height + 1) / 2 rows of (width + 1) / 2 bytes.
        const BYTE* bottom = pair ? row(y + 1) : top;
        BYTE* yTop = planes[0] + int64_t(linesize[0]) * y;
        BYTE* yBottom = pair ? yTop + linesize[0] : nullptr;
        BYTE* cb = planes[1] + int64_t(linesize[1]) * (y / 2);
        BYTE* cr = planes[2] + int64_t(linesize[2]) * (y / 2);
        const int x = HWY_DYNAMIC_DISPATCH(fullrange::RowPair)(top, bottom, width, yTop, yBottom, cb, cr);
        fullrange::RowPairTail(top, bottom, x, width, yTop, yBottom, cb, cr);
    }
}
#endif
