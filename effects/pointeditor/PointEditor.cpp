/*
 * Keeps the points as units from 0 to 10000 and converts to and from the pixels of m_rc, so the
 * stored points don't change when the rectangle does. Hit tests, dragging and insertion all
 * compare in units, and one index, m_pSelected, links them: BeginDrag sets it, DragTo moves that
 * point, and insertion and deletion keep it in step with the list. A drag runs BeginDrag, DragTo,
 * EndDrag, with the owner's mouse capture held in between. Adding, deleting, selecting, dragging
 * and enabling ask the owner to repaint; the other edits leave that to the caller.
 */
#include "effects/pointeditor/PointEditor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int64_t kUnits = 10000;

int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t LimitUnits(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, kUnits)); }

// One axis of PixelsToUnits; an empty extent (the owner has not set the
// rectangle yet) maps everything to 0 instead of dividing by it.
int32_t PixelToUnit(int32_t pixel, int32_t origin, int32_t extent)
{
    if (extent == 0) return 0;
    // Half the extent is added so that the division rounds to nearest: in a width of 300, pixel 2
    // gives (20000 + 150) / 300 = 67, and UnitsToPixels turns 67 back into 2.
    return Saturate(((int64_t(pixel) - origin) * kUnits + extent / 2) / extent);
}

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

CPoint CPointEditor::UnitsToPixels(CPoint p) const
{
    const int64_t w = int64_t(m_rc.right) - m_rc.left;
    const int64_t h = int64_t(m_rc.bottom) - m_rc.top;
    return {Saturate(m_rc.left + (w * p.x + 5000) / kUnits), Saturate(m_rc.top + (h * p.y + 5000) / kUnits)};
}

CPoint CPointEditor::PixelsToUnits(CPoint pt) const
{
    return {PixelToUnit(pt.x, m_rc.left, m_rc.Width()), PixelToUnit(pt.y, m_rc.top, m_rc.Height())};
}

CRect CPointEditor::RectToUnits(const CRect& rect) const
{
    const CPoint tl = PixelsToUnits(rect.TopLeft());
    const CPoint br = PixelsToUnits(rect.BottomRight());
    return {tl.x, tl.y, br.x, br.y};
}

void CPointEditor::AddPoint(int x, int y)
{
    m_Points.Add(CPoint(x, y));
    InvalidateOwnRect();
}

void CPointEditor::SetPointY(int index, int y)
{
    CPoint p = m_Points.GetAt(index);
    p.y = y;
    m_Points.SetAt(index, p);
}

void CPointEditor::RemoveAll()
{
    // No position may outlive its point, and a drag of nothing would hold the mouse.
    m_Points.RemoveAll();
    m_pSelected = -1;
    if (m_bDragging && m_pOwner) m_pOwner->ReleaseCapture();
    m_bDragging = FALSE;
}

void CPointEditor::Select(int index)
{
    m_pSelected = index >= 0 && index < m_Points.GetCount() ? index : -1;
    if (m_pOwner) m_pOwner->Invalidate();
}

// The sums are formed in 64 bits, so a large step is clamped to the range instead of wrapping.
void CPointEditor::MoveSelectedBy(int dx, int dy)
{
    if (!HasSelection()) return;
    const CPoint p = m_Points.GetAt(m_pSelected);
    m_Points.SetAt(m_pSelected, CPoint(LimitUnits(int64_t(p.x) + dx), LimitUnits(int64_t(p.y) + dy)));
}

int CPointEditor::DeleteSelected()
{
    if (!HasSelection() || m_pSelected == 0 || m_pSelected == m_Points.GetCount() - 1) return -1;
    const int index = m_pSelected;
    RemovePoint(index);
    // RemovePoint leaves the selection alone, so it is set here; index is at least 1, which makes
    // the predecessor valid.
    m_pSelected = index - 1;
    InvalidateOwnRect();
    return index;
}

// Relies on the points being in ascending x: the scan stops at the first point not left of x.
// Between (2000, 1000) and (4000, 2000), x = 2500 gives y = 1000 + (1000 * 500 + 1000) / 2000 =
// 1250.
int CPointEditor::InsertAtX(int x)
{
    const int count = m_Points.GetCount();
    int i = 0;
    while (i < count && m_Points.GetAt(i).x < x) ++i;
    if (i == count || i == 0 || m_Points.GetAt(i).x == x) return -1;
    // Q.x < x < P.x here, so the span is positive.
    const CPoint q = m_Points.GetAt(i - 1);
    const CPoint p = m_Points.GetAt(i);
    const int64_t span = int64_t(p.x) - q.x;
    const int64_t y = q.y + ((int64_t(p.y) - q.y) * (int64_t(x) - q.x) + span / 2) / span;
    InsertPoint(i, CPoint(x, Saturate(y)));
    return i - 1;
}

int CPointEditor::InsertOnSegment(CPoint pt)
{
    const CPoint p = PixelsToUnits(pt);
    if (HitPosition(p) >= 0) return -1;
    // Vectors this long cannot be a click near a segment; below the bound the
    // squared lengths fit 64 bits and their product 128.
    constexpr int64_t kMaxComponent = int64_t(1) << 31;
    for (int i = 0; i + 1 < m_Points.GetCount(); ++i) {
        const CPoint a0 = m_Points.GetAt(i);
        const CPoint b0 = m_Points.GetAt(i + 1);
        const int64_t ax = int64_t(a0.x) - p.x, ay = int64_t(a0.y) - p.y;
        const int64_t bx = int64_t(b0.x) - p.x, by = int64_t(b0.y) - p.y;
        if (Abs(ax) >= kMaxComponent || Abs(ay) >= kMaxComponent || Abs(bx) >= kMaxComponent ||
            Abs(by) >= kMaxComponent)
            continue;
        const int64_t dot = ax * bx + ay * by;
        // Both vectors run from the click to the segment's ends; unless they point apart, the
        // click is not between them. This also drops zero-length vectors.
        if (dot >= 0) continue;
        const __int128 product = __int128(ax * ax + ay * ay) * (bx * bx + by * by);
        // Compares squared cosines without roots or division: dot² must reach 7/8 of the product.
        // Ends at (-1000, 100) and (1000, 100) from the click give 0.98 against 0.89, a hit; at a
        // height of 300 it is 0.83 against 1.04, a miss.
        if (__int128(dot) * dot + product / 8 >= product) {
            InsertPoint(i + 1, p);
            // Replaces whatever shift InsertPoint gave the old selection.
            m_pSelected = i + 1;
            return i;
        }
    }
    return -1;
}

// The pixel radius becomes a separate unit radius per axis: 6 pixels in a width of 300 are 200
// units, and a distance of exactly 200 already misses. Where handles overlap, the lowest index
// wins.
int CPointEditor::HitPosition(CPoint p) const
{
    const int64_t w = m_rc.Width(), h = m_rc.Height();
    if (w <= 0 || h <= 0) return -1;
    const int64_t rx = int64_t(m_nHandle) * kUnits / w;
    const int64_t ry = int64_t(m_nHandle) * kUnits / h;
    for (int i = 0; i < m_Points.GetCount(); ++i) {
        const CPoint q = m_Points.GetAt(i);
        if (Abs(int64_t(q.x) - p.x) < rx && Abs(int64_t(q.y) - p.y) < ry) return i;
    }
    return -1;
}

// The pointer refers into m_Points, so don't keep it across an insertion or removal, which empties
// and refills the list.
const CPoint* CPointEditor::HitPoint(CPoint p) const
{
    const int i = HitPosition(p);
    return i < 0 ? nullptr : &m_Points.GetAt(i);
}

int CPointEditor::HitIndex(CPoint p) const { return HitPosition(p); }

int CPointEditor::BeginDrag(CPoint p)
{
    const int i = m_bEnabled ? HitPosition(p) : -1;
    if (i < 0) {
        m_bDragging = FALSE;
        return -1;
    }
    m_pSelected = i;
    if (m_pOwner) m_pOwner->SetCapture();
    m_bDragging = TRUE;
    return i;
}

BOOL CPointEditor::IsDragging(UINT /*flags*/, CPoint p) const
{
    if (!m_bEnabled) return FALSE;
    if (m_bDragging) return TRUE;
    return HitPosition(p) >= 0;
}

void CPointEditor::DragTo(CPoint p)
{
    if (!m_bEnabled || !m_bDragging || !HasSelection()) return;
    const CPoint old = m_Points.GetAt(m_pSelected);
    // The point takes the pointer's position itself; no offset from where the handle was grabbed
    // is kept.
    m_Points.SetAt(m_pSelected, CPoint(m_bFixedX ? old.x : LimitUnits(p.x), LimitUnits(p.y)));
    if (m_pOwner) {
        m_pOwner->Invalidate();
        m_pOwner->UpdateWindow();
    }
}

void CPointEditor::EndDrag()
{
    if (!m_bEnabled || !m_bDragging) return;
    if (m_pOwner) m_pOwner->ReleaseCapture();
    m_bDragging = FALSE;
}

void CPointEditor::Enable(BOOL enable)
{
    // Reduced to TRUE or FALSE first, so that any nonzero argument compares equal to an enabled
    // state.
    const BOOL b = enable ? TRUE : FALSE;
    if (b == m_bEnabled) return;
    // A disabled editor ignores EndDrag, so a drag running now ends here;
    // otherwise it would resume on the next move once enabled again.
    if (!b && m_bDragging) {
        if (m_pOwner) m_pOwner->ReleaseCapture();
        m_bDragging = FALSE;
    }
    m_bEnabled = b;
    InvalidateOwnRect();
}

// The shared list type inserts and removes out of line in the project library;
// rebuilding here keeps this library independent of it. The lists are short.
void CPointEditor::InsertPoint(int index, CPoint p)
{
    std::vector<CPoint> points = m_Points.GetPoints();
    points.insert(points.begin() + index, p);
    m_Points.RemoveAll();
    for (const CPoint& q : points) m_Points.Add(q);
    if (m_pSelected >= index) ++m_pSelected;
}

// Needs an existing index, and the caller must then correct m_pSelected.
void CPointEditor::RemovePoint(int index)
{
    std::vector<CPoint> points = m_Points.GetPoints();
    points.erase(points.begin() + index);
    m_Points.RemoveAll();
    for (const CPoint& q : points) m_Points.Add(q);
}

void CPointEditor::InvalidateOwnRect()
{
    if (m_pOwner) m_pOwner->InvalidateRect(m_rc);
}
