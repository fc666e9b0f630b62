#include "media/BlurLines.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "media/BlurLines.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

// Whole tiles of 16 rows by 16 pixels go through registers: their channels split or
// joined by the interleaved loads and stores, each channel transposed by unpacking;
// what is left at the edges goes a byte at a time.
HWY_BEFORE_NAMESPACE();
namespace blurlines {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

constexpr int kTile = 16;
#if HWY_TARGET == HWY_SCALAR
// Single lanes only: no tiles.
constexpr bool kTiles = false;
template <int channels>
void GatherTile(const BYTE*, ptrdiff_t, int, int, BYTE* const*, int)
{
}
template <int channels>
void ScatterTile(BYTE*, ptrdiff_t, int, int, const BYTE* const*, int)
{
}
#else
constexpr bool kTiles = true;
using D8 = hn::Full128<uint8_t>;
using V8 = hn::Vec<D8>;

// One round of the transpose: each pair `half` vectors apart is unpacked in lanes of DT.
template <class DT>
HWY_INLINE void Unpack(DT dt, const V8* in, V8* out, int half)
{
    const D8 d8;
    for (int base = 0; base < kTile; base += 2 * half)
        for (int m = 0; m < half; ++m) {
            const auto a = hn::BitCast(dt, in[base + m]), b = hn::BitCast(dt, in[base + half + m]);
            out[base + 2 * m] = hn::BitCast(d8, hn::InterleaveLower(dt, a, b));
            out[base + 2 * m + 1] = hn::BitCast(d8, hn::InterleaveUpper(dt, a, b));
        }
}

// Vector i of the result holds byte i of every vector of `v`.
HWY_INLINE void Transpose(V8* v)
{
    V8 t[kTile];
    Unpack(hn::Full128<uint8_t>(), v, t, 1);
    Unpack(hn::Full128<uint16_t>(), t, v, 2);
    Unpack(hn::Full128<uint32_t>(), v, t, 4);
    Unpack(hn::Full128<uint64_t>(), t, v, 8);
}

// Tile of rows `top`.. and pixels k..: channels split, transposed, stored side by side.
template <int channels>
HWY_INLINE void GatherTile(const BYTE* first, ptrdiff_t stride, int top, int k, BYTE* const* groups, int lines)
{
    const D8 d8;
    V8 v[channels][kTile];
    for (int j = 0; j < kTile; ++j) {
        const BYTE* from = first + stride * (top + j) + channels * k;
        if constexpr (channels == 3)
            hn::LoadInterleaved3(d8, from, v[0][j], v[1][j], v[2][j]);
        else
            v[0][j] = hn::LoadU(d8, from);
    }
    for (int c = 0; c < channels; ++c) {
        Transpose(v[c]);
        for (int i = 0; i < kTile; ++i) hn::StoreU(v[c][i], d8, groups[c] + ptrdiff_t(k + i) * lines + top);
    }
}

template <int channels>
HWY_INLINE void ScatterTile(BYTE* first, ptrdiff_t stride, int top, int k, const BYTE* const* groups, int lines)
{
    const D8 d8;
    V8 v[channels][kTile];
    for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < kTile; ++i) v[c][i] = hn::LoadU(d8, groups[c] + ptrdiff_t(k + i) * lines + top);
        Transpose(v[c]);
    }
    for (int j = 0; j < kTile; ++j) {
        BYTE* to = first + stride * (top + j) + channels * k;
        if constexpr (channels == 3)
            hn::StoreInterleaved3(v[0][j], v[1][j], v[2][j], d8, to);
        else
            hn::StoreU(v[0][j], d8, to);
    }
}

#endif

// Rows top..top+rows-1, pixels k0..k1-1, a byte at a time.
template <bool gather>
void Bytes(BYTE* first, ptrdiff_t stride, int channels, int top, int rows, int k0, int k1, BYTE* const* groups,
           int lines)
{
    for (int j = top; j < top + rows; ++j)
        for (int c = 0; c < channels; ++c) {
            BYTE* pixel = first + stride * j + c;
            for (int k = k0; k < k1; ++k) {
                if constexpr (gather)
                    groups[c][ptrdiff_t(k) * lines + j] = pixel[channels * k];
                else
                    pixel[channels * k] = groups[c][ptrdiff_t(k) * lines + j];
            }
        }
}

// Tiles where they fit (whole tiles of rows within `lanes`), bytes elsewhere. Each way
// only reads what it copies from, so one form serves both.
template <bool gather>
void Move(BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, BYTE* const* groups, int lines)
{
    const bool tiled = kTiles && (channels == 1 || channels == 3) && lines % kTile == 0;
    const int tileRows = tiled ? lanes / kTile * kTile : 0;
    const int tileColumns = tiled ? n / kTile * kTile : 0;
    for (int top = 0; top < tileRows; top += kTile)
        for (int k = 0; k < tileColumns; k += kTile) {
            if constexpr (gather) {
                if (channels == 3)
                    GatherTile<3>(first, stride, top, k, groups, lines);
                else
                    GatherTile<1>(first, stride, top, k, groups, lines);
            } else {
                if (channels == 3)
                    ScatterTile<3>(first, stride, top, k, groups, lines);
                else
                    ScatterTile<1>(first, stride, top, k, groups, lines);
            }
        }
    Bytes<gather>(first, stride, channels, 0, tileRows, tileColumns, n, groups, lines);
    Bytes<gather>(first, stride, channels, tileRows, lanes - tileRows, 0, n, groups, lines);
}

void Gather(const BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, BYTE* const* groups, int lines)
{
    if (lanes < lines)
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < n; ++k) std::fill_n(groups[c] + ptrdiff_t(k) * lines + lanes, lines - lanes, BYTE(0));
    Move<true>(const_cast<BYTE*>(first), stride, channels, lanes, n, groups, lines);
}

void Scatter(BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, const BYTE* const* groups, int lines)
{
    Move<false>(first, stride, channels, lanes, n, const_cast<BYTE* const*>(groups), lines);
}

}  // namespace HWY_NAMESPACE
}  // namespace blurlines
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace blurlines {
HWY_EXPORT(Gather);
HWY_EXPORT(Scatter);
}

void GatherBlurLines(const BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, BYTE* const* groups,
                     int lines)
{
    HWY_DYNAMIC_DISPATCH(blurlines::Gather)(first, stride, channels, lanes, n, groups, lines);
}

void ScatterBlurLines(BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, const BYTE* const* groups,
                      int lines)
{
    HWY_DYNAMIC_DISPATCH(blurlines::Scatter)(first, stride, channels, lanes, n, groups, lines);
}
#endif
