// The marks a picture clip shows on its strip for its effects.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"
#include "project/PaneVideo.h"

void CPaneVideo::DrawOnStrip(const StripDrawContext& ctx)
{
    const bool filters = !m_filters.empty(), path = m_pPath != nullptr;
    if ((filters || path) && ctx.pDC && ctx.framesPerCell > 0 && ctx.cellWidth > 0) {
        CDC& dc = *ctx.pDC;
        const int fpc = ctx.framesPerCell, cw = ctx.cellWidth;
        // The first visible cell, as the body finds it.
        const int64_t k = (int64_t(ctx.update.left) - cw - ctx.clip.left) * fpc / cw;
        const int64_t f0 = (std::max<int64_t>(k, 0) / fpc) * fpc;
        CRect limit;
        limit.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000));

        const int saved = dc.SaveDC();
        if (filters) {
            dc.SelectFont(-MulDiv(80, 96, 720), "MS Sans Serif");
            dc.SetBkMode(TRANSPARENT);
        }
        const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, RGB(255, 0, 0)));
        const int length = GetLength();
        for (int64_t f = f0; f < length; f += fpc) {
            const int64_t left = int64_t(ctx.clip.left) + int64_t(cw) * f / fpc;
            if (left > ctx.update.right) break;
            CRect cell(int(left), ctx.clip.top, int(left) + cw, ctx.clip.top + ctx.stripHeight);
            CRect seen;
            if (!cell.IntersectRect(cell, limit) || !seen.IntersectRect(cell, ctx.update)) continue;
            if (filters) {
                CRect box = cell;
                dc.DrawText("F", box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
            }
            if (path) {
                const int y = ctx.clip.top + ctx.stripHeight / 4;
                dc.MoveTo(cell.left, y);
                dc.LineTo(cell.right, y);
            }
        }
        dc.SelectPen(oldPen);
        dc.RestoreDC(saved);
    }
    CPane::DrawOnStrip(ctx);
}
