// How a clip draws itself on its strip and in the bin.
#include <algorithm>
#include <cstdint>

#include "media/FileRoutines.h"
#include "media/Image.h"
#include "platform/gdi/DC.h"
#include "platform/win/MulDiv.h"
#include "project/Groupper.h"
#include "project/Pane.h"
#include "project/StripCells.h"

namespace {
// At 96 dpi a size in tenths of a point becomes tenths * 96 / 720 pixels, rounded: 80 gives -11
// and 72 gives -10. The minus sign asks for a character height rather than a cell height.
constexpr int kScreenDpi = 96;

// A font height for `tenths` of a point on the screen.
int PointHeight(int tenths) { return -MulDiv(tenths, kScreenDpi, 720); }

// x of clip-relative frame f from the clip's left edge.
int64_t FrameX(const StripDrawContext& ctx, int64_t f)
{
    // Multiplying in 64 bits before dividing keeps the part of a cell: with 40-pixel cells of 10
    // frames, frame 25 lies at 100.
    return ctx.framesPerCell > 0 ? int64_t(ctx.cellWidth) * f / ctx.framesPerCell : 0;
}
}

// The frames come after the bookmarks and so lie over them. A selected clip in a selected
// outermost group gets both frames. Subclasses paint their own cells first and end with the base
// call, since anything painted later would cover these marks.
void CPane::DrawOnStrip(const StripDrawContext& ctx)
{
    DrawBookmarks(ctx);
    if (m_bSelected) DrawSelectionFrame(ctx);
    CGroupper* top = GetTopGroup();
    if (top && top->m_bSelected) top->DrawFrame(ctx);
}

void CPane::DrawBookmarks(const StripDrawContext& ctx)
{
    if (!ctx.pDC || ctx.framesPerCell <= 0) return;
    CDC& dc = *ctx.pDC;
    const CBrush oldBrush = dc.SelectBrush(CBrush(RGB(0, 255, 255)));
    for (int i = kFirstBookmark; i < kMarkCount; ++i) {
        if (!IsBookmarkInside(m_marks[i])) continue;
        // Marks count in the same frames as m_marks[0], so a mark at 30 with m_marks[0] at 10 is
        // drawn 20 frames from the clip's left edge.
        const int64_t dx = FrameX(ctx, int64_t(m_marks[i] - m_marks[0]));
        const CRect cell = StripCellRect(int64_t(ctx.clip.left) + dx, ctx.clip.top, ctx.cellWidth, ctx.stripHeight);
        CRect seen;
        if (!seen.IntersectRect(cell, ctx.update)) continue;
        // The triangle rises from the cell's bottom to half its height and is 4 pixels wide, with
        // its upright side on the marked frame.
        const CPoint triangle[3] = {{cell.left, cell.top + (cell.bottom - cell.top) / 2},
                                    {cell.left + 4, cell.bottom},
                                    {cell.left, cell.bottom}};
        dc.Polygon(triangle, 3);
    }
    dc.SelectBrush(oldBrush);
}

void CPane::DrawSelectionFrame(const StripDrawContext& ctx)
{
    if (!ctx.pDC) return;
    CDC& dc = *ctx.pDC;
    CRect r = GroupFrameRect(ctx);
    r.DeflateRect(2, 2);
    const CPen oldPen = dc.SelectPen(CPen(PS_DOT, RGB(0, 0, 0)));
    // Rectangle fills with the current brush, so without the hollow one the frame would paint over
    // the clip.
    const CBrush oldBrush = dc.SelectBrush(CBrush::Hollow());
    dc.Rectangle(r);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void CPane::DrawBody(const StripDrawContext& ctx, COLORREF color)
{
    if (!ctx.pDC || ctx.framesPerCell <= 0 || ctx.cellWidth <= 0) return;
    CDC& dc = *ctx.pDC;
    const int fpc = ctx.framesPerCell, cw = ctx.cellWidth;
    const int64_t f0 = FirstVisibleCellFrame(ctx);

    CRect r;
    // The cap at 16000 keeps the coordinates given to the device small however long or far
    // scrolled the clip is; the fill and the labels are then held to the part being updated.
    if (!r.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000)) || !r.IntersectRect(r, ctx.update)) return;
    dc.FillSolidRect(r, color);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(r);

    const CString label = ShortenPath(m_strAlias, 20);
    dc.SelectFont(PointHeight(80), "MS Sans Serif");
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    const int w = dc.GetTextExtent(label).cx;

    // Labels repeat at least a client width minus two cells apart.
    const int64_t step = int64_t(fpc) * std::max<int64_t>((int64_t(ctx.clientWidth) - 2 * cw) / cw, (int64_t(w) + cw) / cw);
    // With 800 client pixels, 40-pixel cells of 10 frames and a 90-pixel label, the step is 10 *
    // max(18, 3) = 180 frames. In a narrow window the second term wins, so that labels do not run
    // into each other.
    if (step > 0) {
        const int length = GetLength();
        // Rounding down to a multiple of the step ties the labels to fixed frames while the strip
        // scrolls: a first visible frame of 250 starts at 180, whose text may still reach into
        // view.
        for (int64_t f = (f0 / step) * step; f < length; f += step) {
            const int64_t left = int64_t(ctx.clip.left) + FrameX(ctx, f) + int64_t(cw) * 3 / 2;
            if (left > ctx.update.right) break;
            CRect box = StripCellRect(left, ctx.clip.top, w, ctx.stripHeight);
            dc.DrawText(label, box, DT_VCENTER | DT_SINGLELINE);
        }
    }
    dc.RestoreDC(saved);
    dc.RemoveClip();
}

void CPane::DrawLabel(CDC* dc, const CRect& rect, int mode)
{
    if (!dc) return;
    CString text;
    switch (mode) {
    case 0: text = m_strAlias; break;
    case 1: text = GetDisplayName(); break;
    case 2: text = GetTypeName(); break;
    case 3: text = m_strPath; break;
    default: break;
    }
    CRect r = rect;
    r.DeflateRect(2, 4);
    const CFont oldFont = dc->SelectFont(PointHeight(72), "Small Fonts");
    CString shown = text;
    // The limit shrinks by one until the text fits. The result for 1 is taken even when it is too
    // wide, and an unknown mode leaves the text empty and skips the loop.
    for (int n = int(text.size()); n >= 1; --n) {
        shown = ShortenPath(text, n);
        if (dc->GetTextExtent(shown).cx < r.Width() || n == 1) break;
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(shown, r, DT_VCENTER);
    dc->SetBkMode(oldMode);
    dc->SelectFont(oldFont);
}

void CPane::MakeStripBitmap(CDC* dc, CSize size)
{
    // The old bitmap goes first, so when no new one can be created m_bmpThumb stays null, which
    // DrawThumbnail tests before copying.
    m_bmpThumb.DeleteObject();
    if (!m_bmpThumb.CreateCompatibleBitmap(dc, size.cx, size.cy)) return;
    CImage image(size);
    // A clip that lies only in the bin still renders its first frame.
    const BOOL visible = m_bVisible;
    m_bVisible = TRUE;
    try {
        GetFrame(0.0, &image, FALSE);
    } catch (...) {
        // GetFrame may throw, for example on an unreadable picture; the flag is put back before
        // the exception travels on, or a hidden clip would turn visible.
        m_bVisible = visible;
        throw;
    }
    m_bVisible = visible;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    memory.SelectObject(&m_bmpThumb);
    memory.SetStretchBltMode(COLORONCOLOR);
    memory.StretchDIBits(CRect(0, 0, size.cx, size.cy), image.GetInfo()->bmiHeader, image.GetBits());
    // A bitmap can be selected into only one device context at a time, so it is released here
    // before DrawThumbnail selects it into its own.
    memory.SelectObject(nullptr);
}

void CPane::DrawThumbnail(CDC* dc, CSize size, const CRect& clip)
{
    if (!dc) return;
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(clip);
    // The thumbnail is kept between calls and rendered again only when the requested size differs
    // or none exists, because rendering means composing a frame.
    if (!m_bmpThumb.IsNull() && m_bmpThumb.GetSize() != size) m_bmpThumb.DeleteObject();
    if (m_bmpThumb.IsNull()) MakeStripBitmap(dc, size);
    if (!m_bmpThumb.IsNull()) {
        CDC memory;
        memory.CreateCompatibleDC(dc);
        memory.SelectObject(&m_bmpThumb);
        dc->BitBlt(CRect(0, 0, size.cx, size.cy), &memory, CPoint(0, 0));
        memory.SelectObject(nullptr);
    }
    // The kind's icon at (size.cx + 3, (size.cy - 32) / 2) joins when the bin's icons exist.
    dc->RestoreDC(saved);
    dc->RemoveClip();
}
