#pragma once
// A small draggable marker that an owner places on a rectangle of its client area
// in relative coordinates 0..10000. The owner hears of every drag move and of the
// drop, with the marker's identifier, and reads the new relative position.
#include <QWidget>

#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"

constexpr UINT WM_REPERMOVE = 0x464;
constexpr UINT WM_REPERDROP = 0x465;

class CReperWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRelativeMax = 10000;

    CReperWnd();

    // Makes the marker a child of the owner set beforehand; once made, changes nothing.
    bool Create(UINT id);
    bool IsCreated() const { return m_bCreated; }

    // Each returns the value it replaced in `old`.
    void SetRelativePos(CPoint& old, CPoint pos);
    void SetPixelPos(CPoint& old, CPoint pos);
    void SetBoundsRect(CRect& old, const CRect& bounds);
    void RelativeToPixel(CPoint& old);
    void PixelToRelative(CPoint& old);

    CPoint GetRelativePos() const { return m_relative; }
    CPoint GetPixelPos() const { return m_pixel; }
    const CRect& GetBoundsRect() const { return m_bounds; }

    QWidget* m_pOwner = nullptr;
    UINT m_nId = 0;
    COLORREF m_fillColor = 0xFFFFFF;
    int m_nHalfSize = 3;

signals:
    // WM_REPERMOVE on every move while dragged, WM_REPERDROP on release.
    void reperMessage(UINT message, UINT id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MoveMarker();

    CRect m_bounds;
    CPoint m_relative;
    CPoint m_pixel;
    bool m_bCreated = false;
    bool m_bDragging = false;
};
