// The marks a picture clip shows on its strip for its effects.
#include <cstdint>

#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"
#include "project/PaneVideo.h"
#include "project/StripCells.h"

// Marks are drawn only when there is a filter or a path and the context has a DC and positive cell
// sizes, but the base class draws on every route, after the marks.
void CPaneVideo::DrawOnStrip(const StripDrawContext& ctx)
{
    const bool filters = !m_filters.empty(), path = m_pPath != nullptr;
    if ((filters || path) && ctx.pDC && ctx.framesPerCell > 0 && ctx.cellWidth > 0) {
        CDC& dc = *ctx.pDC;
        CRect limit;
        // Keeps the cells that are walked within coordinates 0 to 16000, so a clip reaching past
        // either end is cut there.
        limit.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000));

        const int saved = dc.SaveDC();
        if (filters) {
            // 80 tenths of a point at 96 dpi is 80 * 96 / 720 = 10.67, which MulDiv rounds to 11.
            // The minus sign asks for character height, not cell height.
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
                // Measured from the top of the clip, so the line runs level through neighbouring
                // cells; a strip 80 high gets it 20 below the top.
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

// Mode 0 calls `cell` for each visible cell, mode 1 draws the body alone, and mode 2 draws the
// body with the first and last frames on top. One ThumbnailPass goes through all the calls of a
// single drawing.
void CPaneVideo::DrawFrameCells(const StripDrawContext& ctx, COLORREF body,
                                const std::function<void(int, const CRect&, ThumbnailPass&)>& cell)
{
    if (!ctx.pDC || ctx.framesPerCell <= 0 || ctx.cellWidth <= 0) return;
    CDC& dc = *ctx.pDC;
    const int cw = ctx.cellWidth;
    CRect area;
    area.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000));
    ThumbnailPass pass;
    const int saved = dc.SaveDC();
    if (m_nDisplayMode == 0) {
        dc.IntersectClipRect(area);
        ForEachVisibleCell(ctx, GetLength(), area, [&](int64_t f, const CRect& r, const CRect&) { cell(int(f), r, pass); });
    } else {
        // Other values are turned into 2 in the member itself, so the clip keeps the corrected
        // mode after drawing.
        if (m_nDisplayMode != 1) m_nDisplayMode = 2;
        DrawBody(ctx, body);
        if (m_nDisplayMode == 2) {
            dc.IntersectClipRect(area);
            cell(0, StripCellRect(ctx.clip.left, ctx.clip.top, cw, ctx.stripHeight), pass);
            // The last frame sits against the right edge: with clip.right 500 and cells 60 wide it
            // starts at 440.
            cell(GetLength() - 1, StripCellRect(int64_t(ctx.clip.right) - cw, ctx.clip.top, cw, ctx.stripHeight), pass);
        }
    }
    dc.RestoreDC(saved);
    dc.RemoveClip();
}
