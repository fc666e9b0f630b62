#pragma once
// Walking the ruler cells of a clip on its strip, as the body, thumbnails and effect
// marks all do. Only for contexts with frames per cell and a cell width above zero.
#include <algorithm>
#include <cstdint>

#include "project/StripDrawContext.h"

// Strip coordinates from a file can lie near the ends of the int range. They are worked
// out in 64 bits and kept within this limit, far beyond any view, so that the few pixels
// that drawing adds or takes away can never overflow.
constexpr int64_t kStripCoordLimit = int64_t(1) << 30;

inline int32_t ClampStripCoord(int64_t v) { return int32_t(std::clamp(v, -kStripCoordLimit, kStripCoordLimit)); }

// The rectangle of `width` x `height` pixels at (left, top), within the limit.
inline CRect StripCellRect(int64_t left, int64_t top, int64_t width, int64_t height)
{
    return CRect(ClampStripCoord(left), ClampStripCoord(top), ClampStripCoord(left + width),
                 ClampStripCoord(top + height));
}

// The first frame of the first cell that can show in the update rectangle: one cell
// to its left, so a cell partly scrolled out is still drawn.
inline int64_t FirstVisibleCellFrame(const StripDrawContext& ctx)
{
    const int fpc = ctx.framesPerCell, cw = ctx.cellWidth;
    const int64_t k = (int64_t(ctx.update.left) - cw - ctx.clip.left) * fpc / cw;
    return (std::max<int64_t>(k, 0) / fpc) * fpc;
}

// Calls visit(f, cell, shown) for each cell of a clip of `length` frames that shows in
// both `area` and the update rectangle: f is the cell's first frame, cell its whole
// rectangle and shown the part of it inside `area`.
template <class Visit>
void ForEachVisibleCell(const StripDrawContext& ctx, int length, const CRect& area, Visit&& visit)
{
    const int fpc = ctx.framesPerCell, cw = ctx.cellWidth;
    for (int64_t f = FirstVisibleCellFrame(ctx); f < length; f += fpc) {
        const int64_t left = int64_t(ctx.clip.left) + int64_t(cw) * f / fpc;
        if (left > ctx.update.right) break;
        const CRect cell = StripCellRect(left, ctx.clip.top, cw, ctx.stripHeight);
        CRect shown, seen;
        if (!shown.IntersectRect(cell, area) || !seen.IntersectRect(shown, ctx.update)) continue;
        visit(f, cell, shown);
    }
}
