// The warp mask: the node's quadrilateral in frame pixels, filled as the
// platform fills polygons, with anti-aliased edges for turned pictures.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "effects/path/Path.h"
#include "media/MyException.h"

namespace {

// Sides and pixel count no frame can exceed.
constexpr int64_t kMaxMaskSide = 32767;
constexpr int64_t kMaxMaskPixels = int64_t(1) << 26;
// Quadrilateral points are kept within this distance of the origin, so that
// edges, their lengths and the warp's cross products stay exact in 64 bits.
// Sane nodes (scale up to 1000 %) stay far inside it.
constexpr double kQuadLimit = double(1 << 24);

constexpr double kRadiansPerDegree = 2 * 0.008726646259971648;

int32_t TruncCoordinate(double v) { return int32_t(std::clamp(v, -kQuadLimit, kQuadLimit)); }

// Smallest integer not below a / b, for b > 0.
int64_t CeilDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

}  // namespace

void CPath::PrepareWarpMask(const CRect* frame)
{
    const int64_t w = frame ? std::max(0, frame->Width()) : 0;
    const int64_t h = frame ? std::max(0, frame->Height()) : 0;
    if (w > kMaxMaskSide || h > kMaxMaskSide || w * h > kMaxMaskPixels) throw new CMyException(2);
    if (w == m_nMaskWidth && h == m_nMaskHeight && (m_pMaskBits || w * h == 0)) return;
    const int64_t stride = (w + 3) & ~int64_t(3);
    try {
        m_Mask.assign(size_t(stride * h), 255);
    } catch (const std::bad_alloc&) {
        m_Mask.clear();
        m_pMaskBits = nullptr;
        m_nMaskWidth = m_nMaskHeight = m_nMaskStride = 0;
        throw new CMyException(2);
    }
    m_pMaskBits = m_Mask.empty() ? nullptr : m_Mask.data();
    m_nMaskStride = LONG(stride);
    m_nMaskWidth = LONG(w);
    m_nMaskHeight = LONG(h);
}

void CPath::ComputeQuad(const CPathParameters& node)
{
    const double w = m_nMaskWidth, h = m_nMaskHeight;
    const double theta = node.m_nAngle * kRadiansPerDegree;
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    // Products of stored values are taken in 64 bits: a damaged project may hold any.
    const double baseX = w * 0.5 + double((int64_t(node.m_ptPosition.x) - 5000) * m_nMaskWidth) * 3.0 * 0.0001;
    const double baseY = h * 0.5 + double((int64_t(node.m_ptPosition.y) - 5000) * m_nMaskHeight) * 3.0 * 0.0001;
    for (int k = 0; k < 4; ++k) {
        const CPoint c = node.m_ptCorner[k];
        const double x = double(int64_t(c.x) - node.m_ptAnchor.x) * node.m_nScale * 0.01 * w * 0.0001;
        const double y = double(int64_t(c.y) - node.m_ptAnchor.y) * node.m_nScale * 0.01 * h * 0.0001;
        const double px = baseX + x * cosT - y * sinT;
        const double py = baseY + x * sinT + y * cosT;
        m_ptQuad[k] = CPoint(TruncCoordinate(px), TruncCoordinate(py));
    }
    const CPoint edge[4] = {m_ptQuad[0] - m_ptQuad[1], m_ptQuad[2] - m_ptQuad[3], m_ptQuad[0] - m_ptQuad[3],
                            m_ptQuad[1] - m_ptQuad[2]};
    for (int k = 0; k < 4; ++k) {
        m_nEdgeX[k] = edge[k].x;
        m_nEdgeY[k] = edge[k].y;
        m_nEdgeLen[k] = LONG(std::sqrt(double(edge[k].x) * edge[k].x + double(edge[k].y) * edge[k].y));
    }
}

void CPath::DrawWarpMask(const CPathParameters& node)
{
    if (m_pMaskBits) std::memset(m_pMaskBits, 255, size_t(m_nMaskStride) * size_t(m_nMaskHeight));
    ComputeQuad(node);
    FillQuad();
    // Right angles give hard edges; any other turn gets anti-aliased ones.
    if (node.m_nAngle % 90 != 0)
        for (int k = 0; k < 4; ++k) DrawEdge(m_ptQuad[k], m_ptQuad[(k + 1) % 4]);
}

// The platform's polygon fill: the right and bottom boundaries stay unpainted.
void CPath::FillQuad()
{
    if (!m_pMaskBits) return;
    const CPlane8 plane{m_pMaskBits, m_nMaskWidth, m_nMaskHeight, m_nMaskStride, true};
    m_rasterizer.FillPolygon(plane, m_ptQuad, 4, 0);
}

void CPath::PlotEdge(int64_t x, int64_t y, int c)
{
    if (x < 0 || y < 0 || x >= m_nMaskWidth || y >= m_nMaskHeight || !m_pMaskBits) return;
    BYTE& b = m_pMaskBits[size_t(m_nMaskHeight - 1 - y) * size_t(m_nMaskStride) + size_t(x)];
    const int v = 255 - c;
    if (b > v) b = BYTE(v);
}

// A line stepped along its major axis; each step makes the pixel nearest the true
// line opaque in proportion to its closeness and the one across the line in
// proportion to the rest. Steps whose major coordinate lies outside the mask
// paint nothing, so the walk starts at the first step inside, with the error
// term and minor coordinate it would have reached.
void CPath::DrawEdge(CPoint p1, CPoint p2)
{
    const int64_t x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int64_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    PlotEdge(x1, y1, 255);

    const bool xMajor = dx > dy;
    const int64_t n = xMajor ? dx : dy, m = xMajor ? dy : dx;
    const int64_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    const int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
    const int64_t limit = xMajor ? m_nMaskWidth : m_nMaskHeight;

    int64_t first = 1, last = n;
    if (majorStep > 0) {
        first = std::max(first, -major0);
        last = std::min(last, limit - 1 - major0);
    } else {
        first = std::max(first, major0 - (limit - 1));
        last = std::min(last, major0);
    }
    if (first > last) return;

    // After k steps the error term is 2mk reduced into (-n, n] by whole 2n.
    const int64_t done = first - 1;
    const int64_t minorSteps = CeilDiv(2 * m * done - n, 2 * n);
    int64_t d = 2 * m * done - 2 * n * minorSteps;
    int64_t major = major0 + majorStep * done;
    int64_t minor = minor0 + minorStep * minorSteps;
    for (int64_t k = first; k <= last; ++k) {
        major += majorStep;
        d += 2 * m;
        int64_t neighbour;
        if (d >= 2 * n) {
            minor += minorStep;
            d -= 2 * n;
            neighbour = minor + minorStep;
        } else if (d > n) {
            neighbour = minor;
            minor += minorStep;
            d -= 2 * n;
        } else {
            neighbour = d > 0 ? minor + minorStep : minor - minorStep;
        }
        const int64_t q = (512 * d) / n;
        const int c = int(((q < 0 ? -q : q) * 255) >> 10);
        if (xMajor) {
            PlotEdge(major, minor, 255 - c);
            PlotEdge(major, neighbour, c);
        } else {
            PlotEdge(minor, major, 255 - c);
            PlotEdge(neighbour, major, c);
        }
    }
}
