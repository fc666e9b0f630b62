// The inverse warp: each frame pixel inside the mask finds its source position
// from its distances to the quadrilateral's four edges.
#include <algorithm>
#include <cstring>

#include "effects/path/Path.h"
#include "effects/path/WarpRow.h"
#include "media/Image.h"
#include "media/MyException.h"

namespace {

struct Picture {
    const BYTE* bits;
    size_t stride;
    int w, h;

    // 0x00BBGGRR of the pixel, the position limited to the picture.
    COLORREF GetPixel(int x, int y) const
    {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const BYTE* p = bits + size_t(y) * stride + size_t(x) * 3;
        return RGB(p[2], p[1], p[0]);
    }
};

// The resampler's rounding (its table's entries) of a sum of four 4-bit weighted bytes.
inline BYTE RoundSmooth(unsigned sum) { return BYTE(std::min(255u, (sum + 112) / 225)); }

// 4-bit bilinear sample at (cu, cv) in 1/1024 pixel, both inside the picture.
inline void BilinearPixel(const Picture& source, int cu, int cv, BYTE* out)
{
    const int iu = cu >> 10, iv = cv >> 10;
    const unsigned fu = unsigned(cu >> 6) & 15, fv = unsigned(cv >> 6) & 15;
    const size_t right = iu + 1 < source.w ? 3 : 0;
    const size_t down = iv + 1 < source.h ? source.stride : 0;
    const BYTE* p00 = source.bits + size_t(iv) * source.stride + size_t(iu) * 3;
    const BYTE* p01 = p00 + down;
    const unsigned w00 = (15 - fu) * (15 - fv), w10 = fu * (15 - fv), w01 = (15 - fu) * fv, w11 = fu * fv;
    for (int ch = 0; ch < 3; ++ch)
        out[ch] = RoundSmooth(w00 * p00[ch] + w10 * p00[ch + right] + w01 * p01[ch] + w11 * p01[ch + right]);
}

inline void SetPixel(BYTE* bits, size_t stride, int w, int h, int x, int y, COLORREF c)
{
    BYTE* p = bits + size_t(std::min(y, h - 1)) * stride + size_t(std::min(x, w - 1)) * 3;
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
}

struct PlaneSize {
    size_t stride;
    int w, h;
};

inline void SetPlaneByte(BYTE* plane, PlaneSize size, int x, int y, BYTE value)
{
    plane[size_t(y) * size.stride + size_t(x)] = value;
}

// 4-bit bilinear sample at (U, V) in 1/1024 pixel; 0 outside the plane.
inline BYTE SamplePlane(const BYTE* plane, PlaneSize size, int u, int v)
{
    if (u < 0 || v < 0 || int64_t(u) >= int64_t(size.w) * 1024 || int64_t(v) >= int64_t(size.h) * 1024) return 0;
    const int iu = u >> 10, iv = v >> 10;
    const unsigned fu = unsigned(u >> 6) & 15, fv = unsigned(v >> 6) & 15;
    const int iu1 = std::min(iu + 1, size.w - 1), iv1 = std::min(iv + 1, size.h - 1);
    const BYTE* r0 = plane + size_t(iv) * size.stride;
    const BYTE* r1 = plane + size_t(iv1) * size.stride;
    return RoundSmooth((15 - fu) * (15 - fv) * r0[iu] + fu * (15 - fv) * r0[iu1] + (15 - fu) * fv * r1[iu] +
                       fu * fv * r1[iu1]);
}

// The source position of a frame pixel from its distances to the edges. Each
// distance's numerator is a cross product of whole numbers; quadrilateral points
// stay within 2^24 and mask sides within 2^15, so it is exact in 64 bits and
// linear along a row: its value at x = 0 is worked out once per row.
struct InverseMap {
    int64_t q0x, q0y, q1x, q1y, q2x, q2y;
    int64_t ex[4], ey[4];
    double len[4];
    bool horizontal, vertical;
    double w, h;

    struct Row {
        int64_t base[4];
    };

    Row At(int64_t y) const
    {
        return Row{{(q0y - y) * ex[0] - q0x * ey[0], ex[1] * (q2y - y) - ey[1] * q2x, (q0y - y) * ex[2] - q0x * ey[2],
                    ex[3] * (q1y - y) - ey[3] * q1x}};
    }

    double Distance(const Row& row, int k, int64_t x) const
    {
        const int64_t n = row.base[k] + x * ey[k];
        return double(n < 0 ? -n : n) / len[k];
    }

    void Map(const Row& row, int64_t x, double& u, double& v) const
    {
        u = 0;
        if (horizontal) {
            const double d0 = Distance(row, 0, x), d1 = Distance(row, 1, x);
            u = d0 + d1 == 0 ? w : w * d0 / (d0 + d1);
        }
        v = 0;
        if (vertical) {
            const double d2 = Distance(row, 2, x), d3 = Distance(row, 3, x);
            v = d2 + d3 == 0 ? h : h * d3 / (d2 + d3);
        }
    }
};

// The first x from `from` on, before `to`, whose byte is not `value` (or `to`), eight bytes at a time.
inline int SkipBytes(const BYTE* row, int from, int to, BYTE value)
{
    const uint64_t all = 0x0101010101010101ull * value;
    int x = from;
    for (uint64_t eight; x + 8 <= to; x += 8) {
        std::memcpy(&eight, row + x, 8);
        if (eight != all) break;
    }
    while (x < to && row[x] == value) ++x;
    return x;
}

// The byte every pixel of the plane holds, or -1 when they differ.
inline int UniformValue(const BYTE* plane, PlaneSize size)
{
    const BYTE value = plane[0];
    for (int y = 0; y < size.h; ++y)
        if (SkipBytes(plane + size_t(y) * size.stride, 0, size.w, value) < size.w) return -1;
    return value;
}

// n pixels of one colour from p on, the filled part doubled by each copy.
inline void FillPixels(BYTE* p, int n, int b, int g, int r)
{
    if (n <= 0) return;
    if (b == g && g == r) {
        std::memset(p, b, size_t(n) * 3);
        return;
    }
    p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r);
    const size_t total = size_t(n) * 3;
    for (size_t done = 3; done < total; done *= 2) std::memcpy(p + done, p, std::min(done, total - done));
}

// u and v lie in 0..W and 0..H; the limit only keeps a damaged mask size harmless.
inline int Fixed(double c) { return int(std::clamp(c * 1024, -1.0e9, 1.0e9)); }

}  // namespace

void CPath::Warp(const CPathParameters& /*node*/, CImage* image, BOOL smooth)
{
    if (!image || !image->m_pBits || !image->m_pInfo) return;
    const int w = image->GetWidth(), h = image->GetHeight();
    if (w <= 0 || h <= 0) return;
    // Planes narrower than the picture would be read and written past their rows.
    if ((image->m_pMask || image->m_pScale) && image->m_nPlaneStride < w) throw new CMyException(2);
    const size_t stride = size_t(image->GetStride());
    const PlaneSize planeSize{size_t(image->m_nPlaneStride), w, h};
    const size_t planeBytes = planeSize.stride * size_t(h);
    BYTE* const bits = image->m_pBits;
    BYTE* const mask = image->m_pMask;
    BYTE* const scale = image->m_pScale;

    const COLORREF outside = m_Nodes.empty() ? RGB(0, 0, 0) : m_Nodes.front()->m_crOutframe;
    const int outR = GetRValue(outside), outG = GetGValue(outside), outB = GetBValue(outside);

    // Each copy repeats its last row below it and keeps a few spare bytes: the row sampler
    // reads the row below every sample, up to eight bytes at a time.
    constexpr size_t kSpare = 8;
    auto keep = [&](std::vector<BYTE>& copy, BYTE* from, size_t rowBytes) {
        const size_t all = rowBytes * size_t(h);
        copy.resize(all + rowBytes + kSpare);
        std::memcpy(copy.data(), from, all);
        std::memcpy(copy.data() + all, from + all - rowBytes, rowBytes);
    };
    keep(m_source, bits, stride);
    const Picture source{m_source.data(), stride, w, h};
    if (mask) {
        keep(m_sourceMask, mask, planeSize.stride);
        std::memset(mask, 255, planeBytes);
    }
    if (scale) {
        keep(m_sourceScale, scale, planeSize.stride);
        std::memset(scale, 255, planeBytes);
    }
    const BYTE* const oldMask = mask ? m_sourceMask.data() : nullptr;
    const BYTE* const oldScale = scale ? m_sourceScale.data() : nullptr;

    InverseMap map{};
    map.q0x = m_ptQuad[0].x, map.q0y = m_ptQuad[0].y;
    map.q1x = m_ptQuad[1].x, map.q1y = m_ptQuad[1].y;
    map.q2x = m_ptQuad[2].x, map.q2y = m_ptQuad[2].y;
    for (int k = 0; k < 4; ++k) {
        map.ex[k] = m_nEdgeX[k];
        map.ey[k] = m_nEdgeY[k];
        map.len[k] = m_nEdgeLen[k];
    }
    map.horizontal = m_nEdgeLen[0] != 0 && m_nEdgeLen[1] != 0;
    map.vertical = m_nEdgeLen[2] != 0 && m_nEdgeLen[3] != 0;
    map.w = m_nMaskWidth;
    map.h = m_nMaskHeight;

    WarpRowMap rowMap{};
    for (int k = 0; k < 4; ++k) {
        rowMap.ey[k] = double(map.ey[k]);
        rowMap.len[k] = map.len[k];
    }
    rowMap.horizontal = map.horizontal;
    rowMap.vertical = map.vertical;
    rowMap.w = map.w;
    rowMap.h = map.h;
    m_rowU.resize(size_t(w));
    m_rowV.resize(size_t(w));
    double* const rowU = m_rowU.data();
    double* const rowV = m_rowV.data();

    WarpSource sampler{m_source.data(), int(stride), w, h, oldMask, oldScale, int(planeSize.stride)};
    if (oldMask) sampler.uniformMask = UniformValue(oldMask, planeSize);
    if (oldScale) sampler.uniformScale = UniformValue(oldScale, planeSize);

    const int64_t uLimit = int64_t(w) * 1024, vLimit = int64_t(h) * 1024;
    for (int r = 0; r < h; ++r) {
        BYTE* const rowStart = bits + size_t(r) * stride;
        // A picture taller or wider than the mask is outside it there.
        const BYTE* maskRow =
            (m_pMaskBits && r < m_nMaskHeight) ? m_pMaskBits + size_t(r) * size_t(m_nMaskStride) : nullptr;
        const int maskWidth = maskRow ? std::min(w, int(m_nMaskWidth)) : 0;
        const InverseMap::Row row = map.At(int64_t(m_nMaskHeight) - r);
        // Source positions for the span of the row that is not wholly outside.
        int first = SkipBytes(maskRow, 0, maskWidth, 255);
        int end = maskWidth;
        while (end > first && maskRow[end - 1] == 255) --end;
        int x = first;
        if (WarpRowExact(row.base, map.ey, end)) {
            for (int k = 0; k < 4; ++k) rowMap.base[k] = double(row.base[k]);
            x = MapWarpRow(rowMap, first, end, rowU, rowV);
        }
        for (; x < end; ++x) map.Map(row, x, rowU[x], rowV[x]);

        BYTE* const maskOut = mask ? mask + size_t(r) * planeSize.stride : nullptr;
        BYTE* const scaleOut = scale ? scale + size_t(r) * planeSize.stride : nullptr;
        auto warpPixel = [&](int px, int m) {
            BYTE* const out = rowStart + size_t(px) * 3;
            const double u = rowU[px], v = rowV[px];
            if (m != 0) {
                // An anti-aliased edge: the picture blended into the outside colour.
                const COLORREF s = source.GetPixel(int(u), int(v));
                out[0] = BYTE((GetBValue(s) * (255 - m) + outB * m) / 255);
                out[1] = BYTE((GetGValue(s) * (255 - m) + outG * m) / 255);
                out[2] = BYTE((GetRValue(s) * (255 - m) + outR * m) / 255);
                return;
            }
            int bu = Fixed(u), bv = Fixed(v);
            if (!smooth) {
                SetPixel(bits, stride, w, h, px, r, source.GetPixel(int(u), int(v)));
            } else if (bu < 0 || bu > uLimit || bv < 0 || bv > vLimit) {
                out[0] = out[1] = out[2] = 0;
            } else {
                BilinearPixel(source, int(std::min<int64_t>(bu, uLimit - 1)), int(std::min<int64_t>(bv, vLimit - 1)),
                              out);
            }
            if (oldMask || oldScale) {
                bu = int(std::min<int64_t>(bu, uLimit - 1));
                bv = int(std::min<int64_t>(bv, vLimit - 1));
                // u and v are never negative; the nearest read must not go before the plane.
                if (!smooth) bu = std::max(bu, 0), bv = std::max(bv, 0);
                for (int p = 0; p < 2; ++p) {
                    const BYTE* old = p == 0 ? oldMask : oldScale;
                    if (!old) continue;
                    const BYTE value = smooth ? SamplePlane(old, planeSize, bu, bv)
                                              : old[size_t(bv / 1024) * planeSize.stride + size_t(bu / 1024)];
                    SetPlaneByte(p == 0 ? mask : scale, planeSize, px, r, value);
                }
            }
        };
        for (x = 0; x < w;) {
            const int m = x < end ? maskRow[x] : 255;
            if (m == 255) {
                // Outside: the whole run at once; beyond the span the rest of the row.
                const int runEnd = x < end ? SkipBytes(maskRow, x, end, 255) : end;
                const int stop = runEnd == end ? w : runEnd;
                FillPixels(rowStart + size_t(x) * 3, stop - x, outB, outG, outR);
                x = stop;
                continue;
            }
            if (m == 0 && smooth) {
                // Wholly inside: whole vectors through the row sampler, the rest one by one.
                const int runEnd = SkipBytes(maskRow, x, end, 0);
                for (x = SampleWarpRow(sampler, rowU, rowV, x, runEnd, rowStart, maskOut, scaleOut); x < runEnd; ++x)
                    warpPixel(x, 0);
                continue;
            }
            warpPixel(x++, m);
        }
    }
}

void CPath::Apply(int t, const CRect* frame, CImage* image, BOOL smooth)
{
    CPathParameters node;
    GetParameters(&node, t);
    PrepareWarpMask(frame);
    DrawWarpMask(node);
    Warp(node, image, smooth);
}
