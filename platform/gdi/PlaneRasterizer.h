#pragma once
// Polygons on 8-bit planes (masks), filled the way the device context fills
// them: a pixel is inside when its centre is (alternate rule), so the right and
// bottom edges of a shape stay outside; a cosmetic outline drawn after the fill
// adds them, each edge leaving out its end point as a line does.
#include <cstdint>
#include <vector>

#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"

// A plane of `height` rows of `stride` bytes, `width` of them used. Points are
// counted from the top row; a bottom-up plane keeps the top row last in memory.
struct CPlane8 {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool bottomUp = false;
};

class CPlaneRasterizer {
public:
    // Sets every pixel of the polygon's inside to `value`. Fewer than 3 points,
    // an unusable plane or coordinates outside it draw nothing there.
    void FillPolygon(const CPlane8& plane, const CPoint* points, int count, BYTE value);
    // The closed outline, one pixel wide.
    void FramePolygon(const CPlane8& plane, const CPoint* points, int count, BYTE value);
    // The inside with `brush`, then the outline with `pen`.
    void Polygon(const CPlane8& plane, const CPoint* points, int count, BYTE brush, BYTE pen)
    {
        FillPolygon(plane, points, count, brush);
        FramePolygon(plane, points, count, pen);
    }

private:
    std::vector<int64_t> m_crossings;  // scan buffer, kept between calls
};
