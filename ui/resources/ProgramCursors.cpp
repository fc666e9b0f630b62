/*
 * Finds a cursor number in a small table and draws that cursor anew on each call. The drawing
 * functions work on a 32-unit square at either size, since the pixmap's device pixel ratio makes
 * the painter scale for them.
 */
#include "ui/resources/ProgramCursors.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kSize = 32;

// A magnifier whose lens is centred on the hot spot (11, 11).
void DrawMagnifier(QPainter& g, bool plus)
{
    // The wider white pass goes first and leaves a rim of (4 - 2) / 2 = 1 unit on each side of the
    // black lines.
    g.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(17, 17), QPointF(27, 27));
    g.drawEllipse(QPointF(11, 11), 8, 8);
    g.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(17, 17), QPointF(27, 27));
    g.setBrush(QColor(255, 255, 255, 200));
    g.drawEllipse(QPointF(11, 11), 8, 8);
    g.drawLine(QPointF(7, 11), QPointF(15, 11));
    if (plus) g.drawLine(QPointF(11, 7), QPointF(11, 15));
}

struct CursorResource {
    UINT id;
    QPoint hotSpot;
    void (*draw)(QPainter&);
};

const CursorResource kCursors[] = {
    {kZoomInCursor, QPoint(11, 11), [](QPainter& g) { DrawMagnifier(g, true); }},
    {kZoomOutCursor, QPoint(11, 11), [](QPainter& g) { DrawMagnifier(g, false); }},
};
}

QCursor LoadCursorResource(UINT id, qreal dpr)
{
    // Any ratio above 1 gets the double size: 1.25 gives a 64 pixel pixmap, 1.0 one of 32.
    const int scale = dpr > 1.0 ? 2 : 1;
    for (const CursorResource& c : kCursors) {
        if (c.id != id) continue;
        QPixmap pixmap(kSize * scale, kSize * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter g(&pixmap);
        g.setRenderHint(QPainter::Antialiasing);
        c.draw(g);
        // Finishes painting before the pixmap is handed to the cursor.
        g.end();
        return QCursor(pixmap, c.hotSpot.x(), c.hotSpot.y());
    }
    return QCursor(Qt::ArrowCursor);
}
