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

#if HWY_TARGET == HWY_SCALAR
// One lane at a time gains nothing over the warp's own pixel loop, which takes every pixel.
int SampleRow(const WarpSource&, const double*, const double*, int x0, int, BYTE*, BYTE*, BYTE*) { return x0; }
#else
// The weights of a row's two source pixels for fu 0 to 15; entry 16 is for the last column,
// whose right neighbour is the pixel itself: 15 on it alone. A pixel's weights are found at
// entry * 16 + fv.
constexpr int LeftWeight(int entry) { return entry == 16 ? 15 : 15 - entry; }
constexpr int RightWeight(int entry) { return entry == 16 ? 0 : entry; }
constexpr int kWeightEntries = 17 * 16;

#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
// Along the row, signed bytes for the pairs (left, right) of blue, green and red, the same
// for the top and the bottom row; down the column, 15 - fv on the top row's three sums and
// fv on the bottom row's.
struct PairWeights {
    alignas(32) int8_t row[16] = {};
    uint16_t column[8] = {};
};
struct PairWeightTable {
    PairWeights entries[kWeightEntries];
    constexpr PairWeightTable() : entries()
    {
        for (int e = 0; e <= 16; ++e)
            for (int fv = 0; fv < 16; ++fv) {
                PairWeights& w = entries[e * 16 + fv];
                for (int ch = 0; ch < 3; ++ch) {
                    w.row[2 * ch] = w.row[8 + 2 * ch] = int8_t(LeftWeight(e));
                    w.row[2 * ch + 1] = w.row[8 + 2 * ch + 1] = int8_t(RightWeight(e));
                    w.column[ch] = uint16_t(15 - fv);
                    w.column[4 + ch] = uint16_t(fv);
                }
            }
    }
};
constexpr PairWeightTable kPairWeights{};

// The bilinear samples of two pixels, one in each half of a vector: each pixel's eight bytes
// of its top and of its bottom source row, paired left with right per channel, weighed along
// the row in bytes and down the column in 16 bits. Sums stay within 225 x 255. The
// blue-green-red bytes come in the low three bytes of each result.
HWY_INLINE void SamplePixelPair(const BYTE* a, const BYTE* b, size_t down, int weightsA, int weightsB,
                                uint32_t& sampleA, uint32_t& sampleB)
{
    auto rows = [&](const BYTE* p) {
        return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                  _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + down)));
    };
    auto pair = [](__m128i low, __m128i high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); };
    auto load = [](const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); };
    const PairWeights &wa = kPairWeights.entries[weightsA], &wb = kPairWeights.entries[weightsB];
    // Blue, green and red of the left and right pixel side by side, top row then bottom row.
    const __m256i sides = _mm256_setr_epi8(0, 3, 1, 4, 2, 5, -1, -1, 8, 11, 9, 12, 10, 13, -1, -1, 0, 3, 1, 4, 2, 5,
                                           -1, -1, 8, 11, 9, 12, 10, 13, -1, -1);
    const __m256i pixels = _mm256_shuffle_epi8(pair(rows(a), rows(b)), sides);
    const __m256i alongRows = _mm256_maddubs_epi16(pixels, pair(load(wa.row), load(wb.row)));
    const __m256i weighed = _mm256_mullo_epi16(alongRows, pair(load(wa.column), load(wb.column)));
    const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(weighed, _mm256_srli_si256(weighed, 8)), _mm256_set1_epi16(112));
    const __m256i rounded = _mm256_srli_epi16(_mm256_mulhi_epu16(sum, _mm256_set1_epi16(int16_t(37283))), 7);
    const __m256i bytes = _mm256_packus_epi16(rounded, rounded);
    sampleA = uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
    sampleB = uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
}
#else
// A pixel's four weights: blue-green-red of its top two source pixels side by side, then of
// its bottom two.
struct PixelWeights {
    HWY_ALIGN uint16_t lanes[kWeightEntries][16];
    constexpr PixelWeights() : lanes()
    {
        for (int e = 0; e <= 16; ++e)
            for (int fv = 0; fv < 16; ++fv) {
                uint16_t* w = lanes[e * 16 + fv];
                for (int ch = 0; ch < 3; ++ch) {
                    w[ch] = uint16_t(LeftWeight(e) * (15 - fv));
                    w[3 + ch] = uint16_t(RightWeight(e) * (15 - fv));
                    w[8 + ch] = uint16_t(LeftWeight(e) * fv);
                    w[11 + ch] = uint16_t(RightWeight(e) * fv);
                }
            }
    }
};
constexpr PixelWeights kPixelWeights{};

// The bilinear sample of one pixel: p00 its top-left source pixel, down the distance to
// the row below. The blue-green-red bytes come in the low three bytes of the result.
HWY_INLINE uint32_t SamplePixel(const BYTE* p00, size_t down, int weightEntry)
{
    const hn::Full128<uint16_t> d16;
    const hn::Full64<uint8_t> d8;
    const uint16_t* weights = kPixelWeights.lanes[weightEntry];
    const auto columns = hn::Add(hn::Mul(hn::PromoteTo(d16, hn::LoadU(d8, p00)), hn::Load(d16, weights)),
                                 hn::Mul(hn::PromoteTo(d16, hn::LoadU(d8, p00 + down)), hn::Load(d16, weights + 8)));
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
    const hn::Twice<decltype(di)> duv;  // u in the lower half, v in the upper
    using VI = hn::Vec<decltype(di)>;
    using VUV = hn::Vec<decltype(duv)>;
    const int n = int(hn::Lanes(dd));
    const auto scale1024 = hn::Set(dd, 1024.0), low = hn::Set(dd, -1.0e9), high = hn::Set(dd, 1.0e9);
    const VI one = hn::Set(di, 1), fifteen = hn::Set(di, 15), byte = hn::Set(di, 255);
    const VUV limit = hn::Combine(duv, hn::Set(di, s.h * 1024), hn::Set(di, s.w * 1024));
    const VUV last = hn::Sub(limit, hn::Set(duv, 1)), zero = hn::Zero(duv), sixteenths = hn::Set(duv, 15);
    const VI width = hn::Set(di, s.w);
    const VI stride = hn::Set(di, s.stride), planeStride = hn::Set(di, s.planeStride);
    const size_t down = size_t(s.stride);  // the last row has its copy below it
    // Held apart from the struct, which the stores to the rows could otherwise overwrite.
    const BYTE* const bits = s.bits;
    HWY_ALIGN int32_t lanes[HWY_MAX_BYTES / 4];
    // The rounding table's entry (sum + 112) / 225 as an exact multiply and shift.
    auto round = [&](VI sum) { return hn::ShiftRight<23>(hn::Mul(hn::Add(sum, hn::Set(di, 112)), hn::Set(di, 37283))); };
    auto fixed = [&](const double* c) { return hn::DemoteTo(di, hn::Min(hn::Max(hn::Mul(hn::LoadU(dd, c), scale1024), low), high)); };
    int x = x0;
    for (; x + n <= x1; x += n) {
        const VUV b = hn::Combine(duv, fixed(v + x), fixed(u + x));
        if (!hn::AllFalse(duv, hn::Or(hn::Lt(b, zero), hn::Gt(b, limit)))) break;
        const VUV c = hn::Min(b, last);
        const VUV whole = hn::ShiftRight<10>(c), part = hn::And(hn::ShiftRight<6>(c), sixteenths);
        const VI iu = hn::LowerHalf(di, whole), iv = hn::UpperHalf(di, whole);
        const VI fu = hn::LowerHalf(di, part), fv = hn::UpperHalf(di, part);
        const auto hasRight = hn::Lt(hn::Add(iu, one), width);
        HWY_ALIGN int32_t at[HWY_MAX_BYTES / 4], weights[HWY_MAX_BYTES / 4];
        hn::Store(hn::Add(hn::Mul(iv, stride), hn::Mul(iu, hn::Set(di, 3))), di, at);
        hn::Store(hn::Add(hn::ShiftLeft<4>(hn::IfThenElse(hasRight, fu, hn::Set(di, 16))), fv), di, weights);
        BYTE* out = outRow + size_t(x) * 3;
        // The fourth byte of a sample lands on the next pixel, written after this one; the
        // run's last pixel takes three.
        auto put = [&](int i, uint32_t sample) {
            BYTE* p = out + size_t(i) * 3;
            if (i + 1 < n || x + n < x1) {
                std::memcpy(p, &sample, 4);
            } else {
                std::memcpy(p, &sample, 2);
                p[2] = BYTE(sample >> 16);
            }
        };
#if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2
        for (int i = 0; i < n; i += 2) {
            uint32_t a, b;
            SamplePixelPair(bits + at[i], bits + at[i + 1], down, weights[i], weights[i + 1], a, b);
            put(i, a);
            put(i + 1, b);
        }
#else
        for (int i = 0; i < n; ++i) put(i, SamplePixel(bits + at[i], down, weights[i]));
#endif

        if (!s.mask && !s.scale) continue;
        // Without a right neighbour the pixel itself stands in for it: its weights join the left ones.
        const VI left = hn::IfThenElse(hasRight, hn::Sub(fifteen, fu), fifteen), right = hn::IfThenElseZero(hasRight, fu);
        const VI w00 = hn::Mul(left, hn::Sub(fifteen, fv)), w01 = hn::Mul(left, fv);
        const VI w10 = hn::Mul(right, hn::Sub(fifteen, fv)), w11 = hn::Mul(right, fv);
        hn::Store(hn::Add(hn::Mul(iv, planeStride), iu), di, at);
        auto plane = [&](const BYTE* old, int uniform, BYTE* target) {
            if (!old) return;
            if (uniform >= 0) {
                std::memset(target + x, uniform, size_t(n));
                return;
            }
            // The two bytes of each source row: top left and right, then bottom left and right.
            HWY_ALIGN int32_t quad[HWY_MAX_BYTES / 4];
            for (int i = 0; i < n; ++i) {
                uint16_t top, bottom;
                std::memcpy(&top, old + at[i], 2);
                std::memcpy(&bottom, old + at[i] + s.planeStride, 2);
                quad[i] = int32_t(uint32_t(top) | uint32_t(bottom) << 16);
            }
            const VI q = hn::Load(di, quad);
            const VI sum = hn::Add(hn::Add(hn::Mul(w00, hn::And(q, byte)), hn::Mul(w10, hn::And(hn::ShiftRight<8>(q), byte))),
                                   hn::Add(hn::Mul(w01, hn::And(hn::ShiftRight<16>(q), byte)),
                                           hn::Mul(w11, hn::And(hn::ShiftRight<24>(q), byte))));
            hn::Store(round(sum), di, lanes);
            for (int i = 0; i < n; ++i) target[x + i] = BYTE(lanes[i]);
        };
        plane(s.mask, s.uniformMask, maskRow);
        plane(s.scale, s.uniformScale, scaleRow);
    }
    return x;
}
#endif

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
