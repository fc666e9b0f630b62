/*
 * Keeps a marker's position in two forms, relative to m_bounds and in the owner's pixels, and
 * moves the widget to match. Setting either form clamps it and derives the other; changing the
 * bounds keeps the relative form and recomputes the pixels. Dragging goes through SetPixelPos,
 * then signals the owner. Positions may be set before Create, which needs m_pOwner and applies
 * them.
 */
#include "ui/dialogs/ReperWnd.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
// 64-bit products: a large rectangle times 10000 overflows 32 bits.
int32_t Scale(int32_t origin, int32_t extent, int32_t relative)
{
    // With origin 10, extent 200 and relative 2500 this gives 10 + 500000 / 10000 = 60.
    return int32_t(origin + int64_t(extent) * relative / CReperWnd::kRelativeMax);
}

// An empty extent gives 0 rather than a division by zero.
int32_t Unscale(int32_t origin, int32_t extent, int32_t pixel)
{
    if (extent == 0) return 0;
    // The reverse: pixel 60 gives 50 * 10000 / 200 = 2500. Division truncates, so a round trip can
    // lose a pixel: with extent 3, offset 1 becomes 3333, which scales back to 0.
    return int32_t((int64_t(pixel) - origin) * CReperWnd::kRelativeMax / extent);
}

// std::clamp requires its lower limit first, so the ends are sorted in case the rectangle is
// reversed.
int32_t ClampBetween(int32_t v, int32_t a, int32_t b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }
}

CReperWnd::CReperWnd() : QWidget(nullptr)
{
    // Tells Qt not to erase the background, so paintEvent must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

bool CReperWnd::Create(UINT id)
{
    if (m_bCreated) return true;
    if (!m_pOwner) return false;
    m_nId = id;
    setParent(m_pOwner);
    setObjectName(QString::number(id));
    setWindowTitle(QStringLiteral("Reper"));
    // Must be set before MoveMarker, which does nothing on a marker not yet created.
    m_bCreated = true;
    MoveMarker();
    show();
    return true;
}

void CReperWnd::MoveMarker()
{
    if (!m_bCreated) return;
    // The position is the marker's centre: at x 60 with half size 3 the widget starts at 57 and is
    // 6 wide.
    setGeometry(m_pixel.x - m_nHalfSize, m_pixel.y - m_nHalfSize, 2 * m_nHalfSize, 2 * m_nHalfSize);
    update();
}

void CReperWnd::RelativeToPixel(CPoint& old)
{
    old = m_pixel;
    m_pixel.x = Scale(m_bounds.left, m_bounds.Width(), m_relative.x);
    m_pixel.y = Scale(m_bounds.top, m_bounds.Height(), m_relative.y);
}

void CReperWnd::PixelToRelative(CPoint& old)
{
    old = m_relative;
    m_relative.x = Unscale(m_bounds.left, m_bounds.Width(), m_pixel.x);
    m_relative.y = Unscale(m_bounds.top, m_bounds.Height(), m_pixel.y);
}

void CReperWnd::SetRelativePos(CPoint& old, CPoint pos)
{
    old = m_relative;
    m_relative = {std::clamp(pos.x, 0, kRelativeMax), std::clamp(pos.y, 0, kRelativeMax)};
    CPoint previous;
    RelativeToPixel(previous);
    MoveMarker();
}

void CReperWnd::SetPixelPos(CPoint& old, CPoint pos)
{
    old = m_pixel;
    // Both edges are allowed, so the right edge maps to 10000. The pixel is kept as given rather
    // than recomputed from the relative value, whose truncation could shift it under the mouse.
    m_pixel = {ClampBetween(pos.x, m_bounds.left, m_bounds.right), ClampBetween(pos.y, m_bounds.top, m_bounds.bottom)};
    CPoint previous;
    PixelToRelative(previous);
    MoveMarker();
}

void CReperWnd::SetBoundsRect(CRect& old, const CRect& bounds)
{
    old = m_bounds;
    m_bounds = bounds;
    CPoint previous;
    RelativeToPixel(previous);
    MoveMarker();
}

void CReperWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(GetRValue(m_fillColor), GetGValue(m_fillColor), GetBValue(m_fillColor)));
    painter.setPen(Qt::black);
    // A one-pixel outline is drawn one pixel past the rectangle's width and height, so it is
    // shrunk to stay inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CReperWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_bDragging = true;
}

void CReperWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The event is in the marker's own coordinates, while the bounds are in the owner's.
    const QPoint inOwner = mapTo(parentWidget(), event->position().toPoint());
    CPoint old;
    SetPixelPos(old, CPoint{inOwner.x(), inOwner.y()});
    // Sent after the move, so the owner already reads the new position.
    emit reperMessage(WM_REPERMOVE, m_nId);
}

void CReperWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bDragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The drop leaves the marker where the last move put it; the release point itself is not used.
    m_bDragging = false;
    emit reperMessage(WM_REPERDROP, m_nId);
}
