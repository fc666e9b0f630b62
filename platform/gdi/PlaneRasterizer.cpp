/*
 * Draws polygons into 8-bit planes in exact integer arithmetic. Filling goes row by row: it
 * collects where the edges cross the row's centre, sorts those columns and sets the bytes between
 * successive pairs. Outlining steps along the longer axis of an edge and plots one pixel per step.
 * Both clip to the plane, so points may lie outside it.
 */
#include "platform/gdi/PlaneRasterizer.h"

#include <algorithm>
#include <cstring>

namespace {

bool Usable(const CPlane8& p)
{
    return p.bits && p.width > 0 && p.height > 0 && p.stride >= p.width;
}

BYTE* RowOf(const CPlane8& p, int64_t y)
{
    // Row 0 of a bottom-up plane 10 rows high is memory row 9. Callers must keep y within
    // 0..height - 1, as nothing is checked here.
    const int64_t row = p.bottomUp ? p.height - 1 - y : y;
    return p.bits + std::ptrdiff_t(row) * p.stride;
}

// ceil(n / d) for d > 0.
int64_t CeilDiv(__int128 n, __int128 d)
{
    // Division truncates towards zero, which is already the ceiling for negative quotients: -7 / 2
    // gives -3, while 7 / 2 gives 3 and needs the step to 4.
    __int128 q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return int64_t(q);
}

}  // namespace

void CPlaneRasterizer::FillPolygon(const CPlane8& plane, const CPoint* points, int count, BYTE value)
{
    if (!points || count < 3 || !Usable(plane)) return;
    int64_t minY = points[0].y, maxY = points[0].y;
    for (int k = 1; k < count; ++k) {
        minY = std::min<int64_t>(minY, points[k].y);
        maxY = std::max<int64_t>(maxY, points[k].y);
    }
    // An edge adds at most one crossing per row, so count entries are enough.
    if (m_crossings.size() < size_t(count)) m_crossings.resize(size_t(count));
    const int64_t top = std::max<int64_t>(minY, 0), bottom = std::min<int64_t>(maxY, plane.height);
    for (int64_t y = top; y < bottom; ++y) {
        // Twice the row's centre, so that every comparison stays in integers.
        const int64_t yc2 = 2 * y + 1;
        size_t n = 0;
        for (int k = 0; k < count; ++k) {
            const CPoint a = points[k], b = points[(k + 1) % count];
            // yc2 is odd and the doubled coordinates are even, so no vertex ever lies on the scan
            // line. Horizontal edges are skipped here, which keeps den from being zero, and a
            // closed outline yields an even number of crossings.
            if ((2 * int64_t(a.y) < yc2) == (2 * int64_t(b.y) < yc2)) continue;
            // First column whose centre lies at or right of the crossing:
            // ceil(crossing - 1/2), with the crossing at the row's centre.
            __int128 dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
            // For the edge (0,0) to (4,4) in row 1, yc2 is 3, num is -4 + 12 = 8 and den is 8, so
            // the span starts at column 1.
            __int128 num = (2 * __int128(a.x) - 1) * dy + (yc2 - 2 * __int128(a.y)) * dx;
            __int128 den = 2 * dy;
            if (den < 0) {
                num = -num;
                den = -den;
            }
            // Crossings beyond the sides are clamped, not dropped, so that the pairing below stays
            // intact.
            m_crossings[n++] = std::clamp<int64_t>(CeilDiv(num, den), 0, plane.width);
        }
        std::sort(m_crossings.begin(), m_crossings.begin() + std::ptrdiff_t(n));
        BYTE* row = RowOf(plane, y);
        for (size_t k = 0; k + 1 < n; k += 2) {
            const int64_t x0 = m_crossings[k], x1 = m_crossings[k + 1];
            if (x1 > x0) std::memset(row + x0, value, size_t(x1 - x0));
        }
    }
}

void CPlaneRasterizer::FramePolygon(const CPlane8& plane, const CPoint* points, int count, BYTE value)
{
    if (!points || count < 2 || !Usable(plane)) return;
    for (int k = 0; k < count; ++k) {
        const CPoint a = points[k], b = points[(k + 1) % count];
        const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const int64_t n = std::max(adx, ady);  // pixels drawn: all but the end point
        // A repeated point draws nothing, and n divides the offset below.
        if (n == 0) continue;
        const bool xMajor = adx >= ady;
        const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
        const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
        const int64_t minorRun = xMajor ? ady : adx;
        const int64_t majorMax = xMajor ? plane.width : plane.height;
        const int64_t minorMax = xMajor ? plane.height : plane.width;

        // Only the steps whose major coordinate lies inside are visited.
        int64_t lo = 0, hi = n;
        // Going left from 12 on a plane 10 wide, lo is 3 (column 9) and hi is 13, making column 0
        // the last one.
        if (majorStep > 0) {
            lo = std::max<int64_t>(lo, -major0);
            hi = std::min(hi, majorMax - major0);
        } else {
            lo = std::max(lo, major0 - majorMax + 1);
            hi = std::min<int64_t>(hi, major0 + 1);
        }
        for (int64_t i = lo; i < hi; ++i) {
            // The minor offset is i × run / n rounded to the nearest, halves away from a.
            const int64_t offset = int64_t((__int128(2) * i * minorRun + n) / (__int128(2) * n));
            const int64_t minor = minor0 + minorStep * offset;
            if (minor < 0 || minor >= minorMax) continue;
            const int64_t major = major0 + majorStep * i;
            const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
            RowOf(plane, y)[x] = value;
        }
    }
}
