#pragma once
// The points of a graphical effect editor (key strips, matte corners, path
// nodes, distortion corners and anchor): kept in units 0..10000 per axis and
// mapped onto a rectangle of the owner window, which forwards its mouse events.
#include "effects/pointeditor/PointEditorOwner.h"
#include "platform/win/WinTypes.h"
#include "platform/framework/Object.h"
#include "media/PointList.h"

class CDC;

class CPointEditor : public CObject {
public:
    CPointEditor() = default;

    // Conversions between units and the owner's client pixels.
    CPoint UnitsToPixels(CPoint p) const;
    CPoint PixelsToUnits(CPoint pt) const;
    // Each edge converted like a point: m_rc itself gives 0, 0, 10000, 10000.
    CRect RectToUnits(const CRect& rect) const;

    void AddPoint(int x, int y);
    // Indexes outside the list throw std::out_of_range.
    CPoint GetPoint(int index) const { return m_Points.GetAt(index); }
    CPoint GetPointPixels(int index) const { return UnitsToPixels(GetPoint(index)); }
    void SetPointY(int index, int y);
    void SetPointFromPixels(int index, CPoint pt) { m_Points.SetAt(index, PixelsToUnits(pt)); }
    void RemoveAll();

    int SelectedIndex() const { return m_pSelected; }
    // Out of range selects nothing.
    void Select(int index);
    // Each coordinate stays within 0..10000.
    void MoveSelectedBy(int dx, int dy);
    // The first and last points stay: -1 for them or with nothing selected;
    // otherwise the former index, with its predecessor now selected.
    int DeleteSelected();
    // Inserts a point on the curve at x (units) and answers its predecessor's
    // index; -1 at an existing point's x, before the first point or after the last.
    int InsertAtX(int x);
    // Inserts the clicked pixel into the first segment it lies on (within about
    // 21 degrees of a straight angle) and selects it; answers the segment's first
    // index, or -1 on a handle or off every segment.
    int InsertOnSegment(CPoint pt);

    // Hit tests and dragging take units (the owner converts its pixels). A handle
    // is hit within m_nHandle pixels of its point on each axis.
    const CPoint* HitPoint(CPoint p) const;
    int HitIndex(CPoint p) const;
    int BeginDrag(CPoint p);
    // Whether the pointer shows a drag: dragging now, or over a handle.
    BOOL IsDragging(UINT flags, CPoint p) const;
    void DragTo(CPoint p);
    void EndDrag();
    void Enable(BOOL enable);

    // Nothing when disabled. Otherwise the line through the points (closed when
    // m_bClosed, none with m_bNoLines), inverting what lies beneath so that drawing
    // it twice removes it, then a white handle framed in black on every point; the
    // selected one green when `active`, in the system grey-text colour otherwise.
    void Draw(CDC* dc, BOOL active) const;

    BOOL m_bFixedX = FALSE;   // dragging changes only y
    BOOL m_bNoLines = FALSE;  // no connecting line
    BOOL m_bClosed = FALSE;   // the line also runs from the last point back to the first
    CPointList m_Points;      // in units
    CRect m_rc;               // owner's client pixels onto which 0..10000 maps
    IPointEditorOwner* m_pOwner = nullptr;  // not owned
    int m_nHandle = 6;        // half a handle's side in pixels, also the hit radius
    int m_pSelected = -1;     // position of the selected point in m_Points, -1: none
    BOOL m_bDragging = FALSE;
    BOOL m_bEnabled = TRUE;

private:
    int HitPosition(CPoint p) const;
    bool HasSelection() const { return m_pSelected >= 0 && m_pSelected < m_Points.GetCount(); }
    void InsertPoint(int index, CPoint p);
    void RemovePoint(int index);
    void InvalidateOwnRect();
};
