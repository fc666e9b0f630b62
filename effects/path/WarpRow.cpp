#include "effects/path/WarpRow.h"

#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "effects/path/WarpRow.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace warprow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

int MapRow(const WarpRowMap& map, int x0, int x1, double* u, double* v)
{
    const hn::ScalableTag<double> d;
    const int n = int(hn::Lanes(d));
    const auto zero = hn::Zero(d);
    auto distance = [&](int k, decltype(zero) x) {
        return hn::Div(hn::Abs(hn::Add(hn::Set(d, map.base[k]), hn::Mul(x, hn::Set(d, map.ey[k])))),
                       hn::Set(d, map.len[k]));
    };
    const auto w = hn::Set(d, map.w), h = hn::Set(d, map.h);
    int x = x0;
    for (; x + n <= x1; x += n) {
        const auto xs = hn::Iota(d, double(x));
        auto uu = zero, vv = zero;
        if (map.horizontal) {
            const auto d0 = distance(0, xs), d1 = distance(1, xs);
            const auto sum = hn::Add(d0, d1);
            uu = hn::IfThenElse(hn::Eq(sum, zero), w, hn::Div(hn::Mul(w, d0), sum));
        }
        if (map.vertical) {
            const auto d2 = distance(2, xs), d3 = distance(3, xs);
            const auto sum = hn::Add(d2, d3);
            vv = hn::IfThenElse(hn::Eq(sum, zero), h, hn::Div(hn::Mul(h, d3), sum));
        }
        hn::StoreU(uu, d, u + x);
        hn::StoreU(vv, d, v + x);
    }
    return x;
}

#if HWY_TARGET != HWY_SCALAR
// Weights of a row's two pixels for each fu, blue-green-red of both side by side; entry
// 16 is for the last column, whose right neighbour is the pixel itself: 15 on it alone.
HWY_ALIGN constexpr uint16_t kRowWeights[17][8] = {
#define FREL_ROW_WEIGHTS(f) {15 - f, 15 - f, 15 - f, f, f, f, 0, 0}
    FREL_ROW_WEIGHTS(0),  FREL_ROW_WEIGHTS(1),  FREL_ROW_WEIGHTS(2),  FREL_ROW_WEIGHTS(3), FREL_ROW_WEIGHTS(4),
    FREL_ROW_WEIGHTS(5),  FREL_ROW_WEIGHTS(6),  FREL_ROW_WEIGHTS(7),  FREL_ROW_WEIGHTS(8), FREL_ROW_WEIGHTS(9),
    FREL_ROW_WEIGHTS(10), FREL_ROW_WEIGHTS(11), FREL_ROW_WEIGHTS(12), FREL_ROW_WEIGHTS(13), FREL_ROW_WEIGHTS(14),
    FREL_ROW_WEIGHTS(15), {15, 15, 15, 0, 0, 0, 0, 0}};
#undef FREL_ROW_WEIGHTS
#endif

int SampleRow(const WarpSource& s, const double* u, const double* v, int x0, int x1, BYTE* outRow, BYTE* maskRow,
              BYTE* scaleRow)
{
    const hn::ScalableTag<double> dd;
    const hn::Rebind<int32_t, decltype(dd)> di;
    using VI = hn::Vec<decltype(di)>;
    const int n = int(hn::Lanes(dd));
    const auto scale1024 = hn::Set(dd, 1024.0), low = hn::Set(dd, -1.0e9), high = hn::Set(dd, 1.0e9);
    const VI zero = hn::Zero(di), one = hn::Set(di, 1), fifteen = hn::Set(di, 15), byte = hn::Set(di, 255);
    const VI uLimit = hn::Set(di, s.w * 1024), vLimit = hn::Set(di, s.h * 1024);
    const VI width = hn::Set(di, s.w), height = hn::Set(di, s.h);
    const VI stride = hn::Set(di, s.stride), planeStride = hn::Set(di, s.planeStride);
    HWY_ALIGN int32_t lanes[HWY_MAX_BYTES / 4];
#if HWY_TARGET != HWY_SCALAR
    const hn::FixedTag<uint8_t, 8> d8;
    const hn::FixedTag<uint16_t, 8> d16;
#endif
    // The rounding table's entry (sum + 112) / 225 as an exact multiply and shift.
    auto round = [&](VI sum) { return hn::ShiftRight<23>(hn::Mul(hn::Add(sum, hn::Set(di, 112)), hn::Set(di, 37283))); };
    auto fixed = [&](const double* c) { return hn::DemoteTo(di, hn::Min(hn::Max(hn::Mul(hn::LoadU(dd, c), scale1024), low), high)); };
    int x = x0;
    for (; x + n <= x1; x += n) {
        const VI bu = fixed(u + x), bv = fixed(v + x);
        const auto outside = hn::Or(hn::Or(hn::Lt(bu, zero), hn::Gt(bu, uLimit)), hn::Or(hn::Lt(bv, zero), hn::Gt(bv, vLimit)));
        if (!hn::AllFalse(di, outside)) break;
        const VI cu = hn::Min(bu, hn::Sub(uLimit, one)), cv = hn::Min(bv, hn::Sub(vLimit, one));
        const VI iu = hn::ShiftRight<10>(cu), iv = hn::ShiftRight<10>(cv);
        const VI fu = hn::And(hn::ShiftRight<6>(cu), fifteen), fv = hn::And(hn::ShiftRight<6>(cv), fifteen);
        const auto hasRight = hn::Lt(hn::Add(iu, one), width), hasDown = hn::Lt(hn::Add(iv, one), height);
        const VI w00 = hn::Mul(hn::Sub(fifteen, fu), hn::Sub(fifteen, fv)), w10 = hn::Mul(fu, hn::Sub(fifteen, fv));
        const VI w01 = hn::Mul(hn::Sub(fifteen, fu), fv), w11 = hn::Mul(fu, fv);
        auto weigh = [&](VI a, VI b, VI c, VI d) {
            return round(hn::Add(hn::Add(hn::Mul(w00, a), hn::Mul(w10, b)), hn::Add(hn::Mul(w01, c), hn::Mul(w11, d))));
        };
        // Plain loads through a lane array: hardware gathers are slower than scalar loads on many cores.
        auto gather = [&](const BYTE* base, VI offset) {
            HWY_ALIGN int32_t at[HWY_MAX_BYTES / 4];
            hn::Store(offset, di, at);
            for (int i = 0; i < n; ++i) std::memcpy(&at[i], base + at[i], 4);
            return hn::Load(di, at);
        };

        const VI o00 = hn::Add(hn::Mul(iv, stride), hn::Mul(iu, hn::Set(di, 3)));
        const VI down = hn::IfThenElseZero(hasDown, stride);
#if HWY_TARGET == HWY_SCALAR
        const VI o10 = hn::Add(o00, hn::IfThenElseZero(hasRight, hn::Set(di, 3)));
        const VI g00 = gather(s.bits, o00), g10 = gather(s.bits, o10);
        const VI g01 = gather(s.bits, hn::Add(o00, down)), g11 = gather(s.bits, hn::Add(o10, down));
        const VI blue = weigh(hn::And(g00, byte), hn::And(g10, byte), hn::And(g01, byte), hn::And(g11, byte));
        const VI green = weigh(hn::And(hn::ShiftRight<8>(g00), byte), hn::And(hn::ShiftRight<8>(g10), byte),
                               hn::And(hn::ShiftRight<8>(g01), byte), hn::And(hn::ShiftRight<8>(g11), byte));
        const VI red = weigh(hn::And(hn::ShiftRight<16>(g00), byte), hn::And(hn::ShiftRight<16>(g10), byte),
                             hn::And(hn::ShiftRight<16>(g01), byte), hn::And(hn::ShiftRight<16>(g11), byte));
        hn::Store(hn::Or(blue, hn::Or(hn::ShiftLeft<8>(green), hn::ShiftLeft<16>(red))), di, lanes);
        for (int i = 0; i < n; ++i) {
            BYTE* p = outRow + size_t(x + i) * 3;
            p[0] = BYTE(lanes[i]), p[1] = BYTE(lanes[i] >> 8), p[2] = BYTE(lanes[i] >> 16);
        }
#else
        // Each pixel on its own: its two source pixels of a row side by side in one vector.
        HWY_ALIGN int32_t at00[HWY_MAX_BYTES / 4], atDown[HWY_MAX_BYTES / 4], across[HWY_MAX_BYTES / 4],
            upward[HWY_MAX_BYTES / 4];
        hn::Store(o00, di, at00);
        hn::Store(down, di, atDown);
        // The row weights' entry: fu, or 16 at the last column, where both pixels are one.
        hn::Store(hn::IfThenElse(hasRight, fu, hn::Set(di, 16)), di, across);
        hn::Store(fv, di, upward);
        for (int i = 0; i < n; ++i) {
            const BYTE* p00 = s.bits + at00[i];
            const auto wx = hn::Load(d16, kRowWeights[across[i]]);
            const auto top = hn::Mul(hn::PromoteTo(d16, hn::LoadU(d8, p00)), wx);
            const auto bottom = hn::Mul(hn::PromoteTo(d16, hn::LoadU(d8, p00 + atDown[i])), wx);
            const auto mixed = hn::Add(hn::Mul(top, hn::Set(d16, uint16_t(15 - upward[i]))),
                                       hn::Mul(bottom, hn::Set(d16, uint16_t(upward[i]))));
            // Sums stay within 225 x 255, so 16 bits hold them and their rounding.
            const auto sum = hn::Add(hn::Add(mixed, hn::ShiftRightLanes<3>(d16, mixed)), hn::Set(d16, 112));
            HWY_ALIGN uint16_t pixel[8];
            hn::Store(hn::ShiftRight<7>(hn::MulHigh(sum, hn::Set(d16, 37283))), d16, pixel);
            BYTE* p = outRow + size_t(x + i) * 3;
            p[0] = BYTE(pixel[0]), p[1] = BYTE(pixel[1]), p[2] = BYTE(pixel[2]);
        }
#endif

        const VI p00 = hn::Add(hn::Mul(iv, planeStride), iu);
        const VI p10 = hn::Add(p00, hn::IfThenElseZero(hasRight, one));
        const VI planeDown = hn::IfThenElseZero(hasDown, planeStride);
        auto plane = [&](const BYTE* old, BYTE* row) {
            if (!old) return;
            const VI sample = weigh(hn::And(gather(old, p00), byte), hn::And(gather(old, p10), byte),
                                    hn::And(gather(old, hn::Add(p00, planeDown)), byte),
                                    hn::And(gather(old, hn::Add(p10, planeDown)), byte));
            hn::Store(sample, di, lanes);
            for (int i = 0; i < n; ++i) row[x + i] = BYTE(lanes[i]);
        };
        plane(s.mask, maskRow);
        plane(s.scale, scaleRow);
    }
    return x;
}

}  // namespace HWY_NAMESPACE
}  // namespace warprow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace warprow {
HWY_EXPORT(MapRow);
HWY_EXPORT(SampleRow);
}

int SampleWarpRow(const WarpSource& source, const double* u, const double* v, int x0, int x1, BYTE* outRow,
                  BYTE* maskRow, BYTE* scaleRow)
{
    return HWY_DYNAMIC_DISPATCH(warprow::SampleRow)(source, u, v, x0, x1, outRow, maskRow, scaleRow);
}

int MapWarpRow(const WarpRowMap& map, int x0, int x1, double* u, double* v)
{
    return HWY_DYNAMIC_DISPATCH(warprow::MapRow)(map, x0, x1, u, v);
}

bool WarpRowExact(const int64_t base[4], const int64_t ey[4], int width)
{
    constexpr int64_t kLimit = int64_t(1) << 52;
    for (int k = 0; k < 4; ++k) {
        const int64_t b = base[k] < 0 ? -base[k] : base[k], e = ey[k] < 0 ? -ey[k] : ey[k];
        if (b >= kLimit || e >= kLimit / (int64_t(width) + 1) || b + e * (int64_t(width) + 1) >= kLimit) return false;
    }
    return true;
}
#endif
