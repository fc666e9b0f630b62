#include "lib/Zuapi/tools/ExtremeFilter.h"

#include <algorithm>
#include <cstring>

#ifndef LIB_ZUAPI_TOOLS_EXTREMEFILTER_ARGS
#define LIB_ZUAPI_TOOLS_EXTREMEFILTER_ARGS
namespace extremefilter {

// One run over an image. Set 0 holds the maximum (the minimum for an erosion), set 1 the
// minimum of a spread. mid[s] rows are rowBytes apart; mid, line, g and h are readable and
// writable `slack` bytes past their ends; g and h hold height + 2 * ry rows of `strip` bytes.
struct ExtremeArgs {
    const BYTE* src;
    std::ptrdiff_t srcStride;
    int width, height, channels;
    int rx, ry;
    hosttools::ExtremeKind kind;
    BYTE* dst;
    std::ptrdiff_t dstStride;
    BYTE* mid[2];
    BYTE* line[2];
    BYTE* g[2];
    BYTE* h[2];
    size_t strip;
};

// Windows of at most this many rows take each output row's extreme over its rows directly:
// fewer steps than the running extremes, and no strips.
constexpr int kDirectRows = 7;

} // namespace extremefilter
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "lib/Zuapi/tools/ExtremeFilter.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace extremefilter {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<uint8_t>;
using V = hn::Vec<D>;

template <bool IsMax>
HWY_INLINE V Pick(V a, V b)
{
    if constexpr (IsMax)
        return hn::Max(a, b);
    else
        return hn::Min(a, b);
}

template <bool IsMax>
HWY_INLINE BYTE PickByte(BYTE a, BYTE b)
{
    return IsMax ? std::max(a, b) : std::min(a, b);
}

// The first `count` lanes of v to p, none past them.
HWY_INLINE void StoreFirst(D d, V v, BYTE* p, size_t count)
{
    if (count >= hn::Lanes(d)) {
        hn::StoreU(v, d, p);
        return;
    }
    HWY_ALIGN BYTE part[HWY_MAX_BYTES];
    hn::Store(v, d, part);
    std::memcpy(p, part, count);
}

// The row with r copies of its first pixel before it and of its last after it.
void PadLine(const BYTE* in, int n, int ch, int r, BYTE* line)
{
    const size_t pixel = size_t(ch), body = size_t(n) * pixel, pad = size_t(r) * pixel;
    const BYTE* last = in + body - pixel;
    BYTE* tail = line + pad + body;
    for (size_t b = 0; b < pad; b += pixel)
        for (size_t c = 0; c < pixel; ++c) {
            line[b + c] = in[c];
            tail[b + c] = last[c];
        }
    std::memcpy(line + pad, in, body);
}

// The extreme of each window of k pixels of a padded line into out (outBytes bytes): the
// extremes over 2, 4, 8 ... pixels by doubling in place, then the window as two such spans
// that overlap. Each step is a run of bytes, channels side by side.
template <bool IsMax>
void ReduceLine(BYTE* line, size_t lineBytes, size_t ch, size_t k, BYTE* out, size_t outBytes)
{
    const D d;
    const size_t n = hn::Lanes(d);
    size_t span = 1, valid = lineBytes; // line[b] is the extreme of `span` pixels from b
    for (; 2 * span <= k; span *= 2) {
        const size_t shift = span * ch;
        valid -= shift;
        // Forward in place: each step reads only bytes that no earlier step wrote.
        for (size_t b = 0; b < valid; b += n)
            hn::StoreU(Pick<IsMax>(hn::LoadU(d, line + b), hn::LoadU(d, line + b + shift)), d, line + b);
    }
    const size_t shift = (k - span) * ch;
    size_t b = 0;
    for (; b + n <= outBytes; b += n)
        hn::StoreU(Pick<IsMax>(hn::LoadU(d, line + b), hn::LoadU(d, line + b + shift)), d, out + b);
    for (; b < outBytes; ++b)
        out[b] = PickByte<IsMax>(line[b], line[b + shift]);
}

template <bool IsMax>
void RowPass(const ExtremeArgs& a, int set)
{
    const size_t ch = size_t(a.channels), rowBytes = size_t(a.width) * ch;
    const size_t k = size_t(2 * a.rx + 1), lineBytes = (size_t(a.width) + k - 1) * ch;
    for (int y = 0; y < a.height; ++y) {
        PadLine(a.src + std::ptrdiff_t(y) * a.srcStride, a.width, a.channels, a.rx, a.line[set]);
        ReduceLine<IsMax>(a.line[set], lineBytes, ch, k, a.mid[set] + size_t(y) * rowBytes, rowBytes);
    }
}

// The spread's two row passes share the padding of each row.
void SpreadRowPass(const ExtremeArgs& a)
{
    const size_t ch = size_t(a.channels), rowBytes = size_t(a.width) * ch;
    const size_t k = size_t(2 * a.rx + 1), lineBytes = (size_t(a.width) + k - 1) * ch;
    for (int y = 0; y < a.height; ++y) {
        PadLine(a.src + std::ptrdiff_t(y) * a.srcStride, a.width, a.channels, a.rx, a.line[0]);
        std::memcpy(a.line[1], a.line[0], lineBytes);
        ReduceLine<true>(a.line[0], lineBytes, ch, k, a.mid[0] + size_t(y) * rowBytes, rowBytes);
        ReduceLine<false>(a.line[1], lineBytes, ch, k, a.mid[1] + size_t(y) * rowBytes, rowBytes);
    }
}

// The output from one vector of each set: the extreme, or the spread's difference.
template <int Sets>
HWY_INLINE V Combine(V v0, V v1)
{
    if constexpr (Sets == 2)
        return hn::Sub(v0, v1);
    else
        return v0;
}

template <bool IsMax>
HWY_INLINE V RowsExtreme(D d, const BYTE* const* rows, int k, size_t i)
{
    V v = hn::LoadU(d, rows[0] + i);
    for (int t = 1; t < k; ++t)
        v = Pick<IsMax>(v, hn::LoadU(d, rows[t] + i));
    return v;
}

// Short windows: each output row's extreme over its window's rows of the row pass results.
template <int Sets, bool IsMax>
void DirectColumns(const ExtremeArgs& a)
{
    const D d;
    const size_t n = hn::Lanes(d), rowBytes = size_t(a.width) * size_t(a.channels);
    const int k = 2 * a.ry + 1;
    const BYTE* rows[2][kDirectRows];
    for (int y = 0; y < a.height; ++y) {
        for (int s = 0; s < Sets; ++s)
            for (int t = 0; t < k; ++t)
                rows[s][t] = a.mid[s] + size_t(hosttools::ClampIndex(y - a.ry + t, a.height)) * rowBytes;
        BYTE* o = a.dst + std::ptrdiff_t(y) * a.dstStride;
        for (size_t i = 0; i < rowBytes; i += n) {
            const V v0 = RowsExtreme<IsMax>(d, rows[0], k, i);
            V v1 = v0;
            if constexpr (Sets == 2)
                v1 = RowsExtreme<false>(d, rows[1], k, i);
            StoreFirst(d, Combine<Sets>(v0, v1), o + i, rowBytes - i);
        }
    }
}

// Running extremes down one strip of columns from the start (g) and the end (h) of each
// block of 2 * ry + 1 edge-padded rows (van Herk / Gil-Werman): any window of that many
// rows is one h row and one g row.
template <bool IsMax>
void StripRuns(const BYTE* in, size_t stride, int height, int r, size_t strip, BYTE* g, BYTE* h)
{
    const D d;
    const size_t n = hn::Lanes(d);
    const int len = height + 2 * r, k = 2 * r + 1;
    auto padRow = [&](int j) { return in + size_t(hosttools::ClampIndex(j - r, height)) * stride; };
    for (int start = 0; start < len; start += k) {
        const int end = std::min(start + k, len);
        const BYTE* first = padRow(start);
        BYTE* cur = g + size_t(start) * strip;
        for (size_t i = 0; i < strip; i += n)
            hn::StoreU(hn::LoadU(d, first + i), d, cur + i);
        for (int j = start + 1; j < end; ++j) {
            const BYTE* p = padRow(j);
            const BYTE* prev = cur;
            cur += strip;
            for (size_t i = 0; i < strip; i += n)
                hn::StoreU(Pick<IsMax>(hn::LoadU(d, prev + i), hn::LoadU(d, p + i)), d, cur + i);
        }
        const BYTE* last = padRow(end - 1);
        cur = h + size_t(end - 1) * strip;
        for (size_t i = 0; i < strip; i += n)
            hn::StoreU(hn::LoadU(d, last + i), d, cur + i);
        for (int j = end - 2; j >= start; --j) {
            const BYTE* p = padRow(j);
            const BYTE* next = cur;
            cur -= strip;
            for (size_t i = 0; i < strip; i += n)
                hn::StoreU(Pick<IsMax>(hn::LoadU(d, next + i), hn::LoadU(d, p + i)), d, cur + i);
        }
    }
}

// Tall windows: strip by strip, the running extremes of each set, then each output row.
template <int Sets, bool IsMax>
void StripColumns(const ExtremeArgs& a)
{
    const D d;
    const size_t n = hn::Lanes(d), rowBytes = size_t(a.width) * size_t(a.channels), strip = a.strip;
    const size_t below = size_t(2 * a.ry) * strip;
    for (size_t x = 0; x < rowBytes; x += strip) {
        const size_t bytes = std::min(strip, rowBytes - x);
        StripRuns<IsMax>(a.mid[0] + x, rowBytes, a.height, a.ry, strip, a.g[0], a.h[0]);
        if constexpr (Sets == 2)
            StripRuns<false>(a.mid[1] + x, rowBytes, a.height, a.ry, strip, a.g[1], a.h[1]);
        for (int y = 0; y < a.height; ++y) {
            const size_t at = size_t(y) * strip;
            BYTE* o = a.dst + std::ptrdiff_t(y) * a.dstStride + std::ptrdiff_t(x);
            for (size_t i = 0; i < bytes; i += n) {
                const V v0 = Pick<IsMax>(hn::LoadU(d, a.h[0] + at + i), hn::LoadU(d, a.g[0] + at + below + i));
                V v1 = v0;
                if constexpr (Sets == 2)
                    v1 = hn::Min(hn::LoadU(d, a.h[1] + at + i), hn::LoadU(d, a.g[1] + at + below + i));
                StoreFirst(d, Combine<Sets>(v0, v1), o + i, bytes - i);
            }
        }
    }
}

template <int Sets, bool IsMax>
void RunKind(const ExtremeArgs& a)
{
    if constexpr (Sets == 2)
        SpreadRowPass(a);
    else
        RowPass<IsMax>(a, 0);
    if (2 * a.ry + 1 <= kDirectRows)
        DirectColumns<Sets, IsMax>(a);
    else
        StripColumns<Sets, IsMax>(a);
}

void Run(const ExtremeArgs& a)
{
    switch (a.kind) {
    case hosttools::ExtremeKind::kMax: return RunKind<1, true>(a);
    case hosttools::ExtremeKind::kMin: return RunKind<1, false>(a);
    case hosttools::ExtremeKind::kSpread: return RunKind<2, true>(a);
    }
}

int Lanes()
{
    return int(hn::Lanes(D()));
}

} // namespace HWY_NAMESPACE
} // namespace extremefilter
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace extremefilter {
HWY_EXPORT(Run);
HWY_EXPORT(Lanes);
} // namespace extremefilter

namespace hosttools {

ExtremeFilter& ExtremeFilter::ForThisThread()
{
    thread_local ExtremeFilter filter;
    return filter;
}

void ExtremeFilter::Run(
    const ToolImageView& src, BYTE* dst, std::ptrdiff_t dstStride, ToolWindow window, ExtremeKind kind)
{
    using extremefilter::ExtremeArgs;
    const size_t lanes = size_t(HWY_DYNAMIC_DISPATCH(extremefilter::Lanes)());
    // Strips of whole vectors, and room for one vector read or written past every buffer.
    const size_t strip = std::max<size_t>(64, lanes), slack = strip;
    const int w = src.width, hgt = src.height, ch = src.bytesPerPixel;
    const size_t rowBytes = size_t(w) * size_t(ch);
    const size_t lineBytes = (size_t(w) + 2 * size_t(window.rx)) * size_t(ch);
    const size_t stripRows = size_t(hgt) + 2 * size_t(window.ry);
    const bool tall = 2 * window.ry + 1 > extremefilter::kDirectRows;
    ExtremeArgs a{src.bits, src.stride, w, hgt, ch, window.rx, window.ry, kind, dst, dstStride, {}, {}, {}, {}, strip};
    for (int s = 0; s < (kind == ExtremeKind::kSpread ? 2 : 1); ++s) {
        m_mid[s].resize(rowBytes * size_t(hgt) + slack);
        m_line[s].resize(lineBytes + slack);
        a.mid[s] = m_mid[s].data();
        a.line[s] = m_line[s].data();
        if (tall) {
            m_g[s].resize(stripRows * strip);
            m_h[s].resize(stripRows * strip);
            a.g[s] = m_g[s].data();
            a.h[s] = m_h[s].data();
        }
    }
    HWY_DYNAMIC_DISPATCH(extremefilter::Run)(a);
}

} // namespace hosttools
#endif
