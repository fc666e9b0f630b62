// The marks a picture clip shows on its strip for its effects.
#include <cstdint>

#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"
#include "project/PaneVideo.h"
#include "project/StripCells.h"

void CPaneVideo::DrawOnStrip(const StripDrawContext& ctx)
{
    const bool filters = !m_filters.empty(), path = m_pPath != nullptr;
    if ((filters || path) && ctx.pDC && ctx.framesPerCell > 0 && ctx.cellWidth > 0) {
        CDC& dc = *ctx.pDC;
        CRect limit;
        limit.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000));

        const int saved = dc.SaveDC();
        if (filters) {
            dc.SelectFont(-MulDiv(80, 96, 720), "MS Sans Serif");
            dc.SetBkMode(TRANSPARENT);
        }
        const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, RGB(255, 0, 0)));
        ForEachVisibleCell(ctx, GetLength(), limit, [&](int64_t, const CRect&, const CRect& cell) {
            if (filters) {
                CRect box = cell;
                dc.DrawText("F", box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
            }
            if (path) {
                const int y = ctx.clip.top + ctx.stripHeight / 4;
                dc.MoveTo(cell.left, y);
                dc.LineTo(cell.right, y);
            }
        });
        dc.SelectPen(oldPen);
        dc.RestoreDC(saved);
    }
    CPane::DrawOnStrip(ctx);
}
