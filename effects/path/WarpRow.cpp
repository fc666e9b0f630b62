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
    using V = hn::Vec<decltype(d)>;
    const int n = int(hn::Lanes(d));
    const V zero = hn::Zero(d);
    auto distance = [&](int k, V x) {
        return hn::Div(hn::Abs(hn::Add(hn::Set(d, map.base[k]), hn::Mul(x, hn::Set(d, map.ey[k])))),
                       hn::Set(d, map.len[k]));
    };
    // size * d[near] / (d[a] + d[b]), or size where both distances are 0.
    auto coordinate = [&](int a, int b, int near, double size, V x) {
        const V da = distance(a, x), db = distance(b, x), sum = hn::Add(da, db), s = hn::Set(d, size);
        return hn::IfThenElse(hn::Eq(sum, zero), s, hn::Div(hn::Mul(s, near == a ? da : db), sum));
    };
    // Edges parallel to the rows are as far from every pixel of the row: the coordinate
    // they give is one value, the same in every lane, worked out once.
    const bool uFlat = !map.horizontal || (map.ey[0] == 0 && map.ey[1] == 0);
    const bool vFlat = !map.vertical || (map.ey[2] == 0 && map.ey[3] == 0);
    const V first = hn::Iota(d, double(x0));
    const V uRow = map.horizontal && uFlat ? coordinate(0, 1, 0, map.w, first) : zero;
    const V vRow = map.vertical && vFlat ? coordinate(2, 3, 3, map.h, first) : zero;
    int x = x0;
    for (; x + n <= x1; x += n) {
        const V xs = hn::Iota(d, double(x));
        hn::StoreU(uFlat ? uRow : coordinate(0, 1, 0, map.w, xs), d, u + x);
        hn::StoreU(vFlat ? vRow : coordinate(2, 3, 3, map.h, xs), d, v + x);
    }
    return x;
}

#if HWY_TARGET != HWY_SCALAR
// A pixel's four weights for each (fu, fv), entry fu * 16 + fv: blue-green-red of its top
// two source pixels side by side, then of its bottom two. Entries 256 to 271 are for the
// last column, whose right neighbour is the pixel itself: 15 on it alone.
struct PixelWeights {
    HWY_ALIGN uint16_t lanes[17 * 16][16];
    constexpr PixelWeights() : lanes()
    {
        for (int fu = 0; fu <= 16; ++fu)
            for (int fv = 0; fv < 16; ++fv) {
                const int left = fu == 16 ? 15 : 15 - fu, right = fu == 16 ? 0 : fu;
                uint16_t* w = lanes[fu * 16 + fv];
                for (int ch = 0; ch < 3; ++ch) {
                    w[ch] = uint16_t(left * (15 - fv));
                    w[3 + ch] = uint16_t(right * (15 - fv));
                    w[8 + ch] = uint16_t(left * fv);
                    w[11 + ch] = uint16_t(right * fv);
                }
            }
    }
};
constexpr PixelWeights kPixelWeights{};

// The bilinear sample of one pixel: p00 its top-left source pixel, down the distance to
// the row below, weights from kPixelWeights. The blue-green-red bytes come in the low
// three bytes of the result.
HWY_INLINE uint32_t SamplePixel(const BYTE* p00, size_t down, const uint16_t* weights)
{
    const hn::Full128<uint16_t> d16;
    const hn::Full64<uint8_t> d8;
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
    // Both source rows in one vector: eight bytes of each.
    const hn::Full256<uint16_t> d16x2;
    const hn::Full128<uint8_t> d8x2;
    const auto both = hn::Combine(d8x2, hn::LoadU(d8, p00 + down), hn::LoadU(d8, p00));
    const auto weighed = hn::Mul(hn::PromoteTo(d16x2, both), hn::Load(d16x2, weights));
    const auto columns = hn::Add(hn::LowerHalf(d16, weighed), hn::UpperHalf(d16, weighed));
#else
    const auto columns = hn::Add(hn::Mul(hn::PromoteTo(d16, hn::LoadU(d8, p00)), hn::Load(d16, weights)),
                                 hn::Mul(hn::PromoteTo(d16, hn::LoadU(d8, p00 + down)), hn::Load(d16, weights + 8)));
#endif
    // Sums stay within 225 x 255, so 16 bits hold them and their rounding.
    const auto sum = hn::Add(hn::Add(columns, hn::ShiftRightLanes<3>(d16, columns)), hn::Set(d16, 112));
    const auto rounded = hn::ShiftRight<7>(hn::MulHigh(sum, hn::Set(d16, 37283)));
    const auto bytes = hn::DemoteTo(d8, hn::BitCast(hn::Full128<int16_t>(), rounded));
    return hn::GetLane(hn::BitCast(hn::Full64<uint32_t>(), bytes));
}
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
        // Without a right neighbour the pixel itself stands in for it: its weights join the left ones.
        const VI w00 = hn::Mul(hn::IfThenElse(hasRight, hn::Sub(fifteen, fu), fifteen), hn::Sub(fifteen, fv));
        const VI w01 = hn::Mul(hn::IfThenElse(hasRight, hn::Sub(fifteen, fu), fifteen), fv);
        const VI w10 = hn::IfThenElseZero(hasRight, hn::Mul(fu, hn::Sub(fifteen, fv)));
        const VI w11 = hn::IfThenElseZero(hasRight, hn::Mul(fu, fv));
        auto weigh = [&](VI a, VI b, VI c, VI d) {
            return round(hn::Add(hn::Add(hn::Mul(w00, a), hn::Mul(w10, b)), hn::Add(hn::Mul(w01, c), hn::Mul(w11, d))));
        };

        const VI o00 = hn::Add(hn::Mul(iv, stride), hn::Mul(iu, hn::Set(di, 3)));
        const VI down = hn::IfThenElseZero(hasDown, stride);
        HWY_ALIGN int32_t at00[HWY_MAX_BYTES / 4], atDown[HWY_MAX_BYTES / 4];
        hn::Store(o00, di, at00);
        hn::Store(down, di, atDown);
#if HWY_TARGET == HWY_SCALAR
        const BYTE* p = s.bits + at00[0];
        BYTE* out = outRow + size_t(x) * 3;
        for (int ch = 0; ch < 3; ++ch) {
            const unsigned w0 = unsigned(hn::GetLane(w00)), w1 = unsigned(hn::GetLane(w10));
            const unsigned w2 = unsigned(hn::GetLane(w01)), w3 = unsigned(hn::GetLane(w11));
            const unsigned sum = w0 * p[ch] + w1 * p[ch + 3] + w2 * p[atDown[0] + ch] + w3 * p[atDown[0] + ch + 3];
            out[ch] = BYTE((sum + 112) * 37283u >> 23);
        }
#else
        // Each pixel on its own, its weights from the table; the row's last column takes entry 16.
        HWY_ALIGN int32_t entry[HWY_MAX_BYTES / 4];
        hn::Store(hn::Add(hn::ShiftLeft<4>(hn::IfThenElse(hasRight, fu, hn::Set(di, 16))), fv), di, entry);
        BYTE* out = outRow + size_t(x) * 3;
        for (int i = 0; i < n; ++i, out += 3) {
            const uint32_t pixel = SamplePixel(s.bits + at00[i], size_t(atDown[i]), kPixelWeights.lanes[entry[i]]);
            // The fourth byte lands on the next pixel, written after this one; the run's last
            // pixel takes three.
            if (i + 1 < n || x + n < x1) {
                std::memcpy(out, &pixel, 4);
            } else {
                std::memcpy(out, &pixel, 2);
                out[2] = BYTE(pixel >> 16);
            }
        }
#endif

        if (!s.mask && !s.scale) continue;
        const VI p00 = hn::Add(hn::Mul(iv, planeStride), iu);
        const VI planeDown = hn::IfThenElseZero(hasDown, planeStride);
        hn::Store(p00, di, at00);
        hn::Store(planeDown, di, atDown);
        auto plane = [&](const BYTE* old, BYTE* row) {
            if (!old) return;
            // The two bytes of each source row: top left and right, then bottom left and right.
            HWY_ALIGN int32_t quad[HWY_MAX_BYTES / 4];
            for (int i = 0; i < n; ++i) {
                uint16_t top, bottom;
                std::memcpy(&top, old + at00[i], 2);
                std::memcpy(&bottom, old + at00[i] + atDown[i], 2);
                quad[i] = int32_t(uint32_t(top) | uint32_t(bottom) << 16);
            }
            const VI q = hn::Load(di, quad);
            const VI sample = weigh(hn::And(q, byte), hn::And(hn::ShiftRight<8>(q), byte),
                                    hn::And(hn::ShiftRight<16>(q), byte), hn::And(hn::ShiftRight<24>(q), byte));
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
