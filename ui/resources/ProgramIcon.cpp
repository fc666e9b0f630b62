/*
 * Draws the same picture separately for each listed size and collects the results in one icon, so
 * small sizes are not shrunk from a large one.
 */
#include "ui/resources/ProgramIcon.h"

#include <QPainter>

namespace {
// A film frame with a play mark, drawn on a 64-unit square.
QPixmap DrawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.5, so the 60-unit frame becomes 30 pixels wide.
    g.scale(size / 64.0, size / 64.0);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(28, 44, 90));
    g.drawRoundedRect(QRectF(2, 8, 60, 48), 8, 8);
    g.setBrush(QColor(235, 235, 225));
    // Five pairs of holes, at x = 8, 20, 32, 44 and 56.
    for (int x = 8; x < 58; x += 12) {
        g.drawRect(QRectF(x, 12, 6, 5));
        g.drawRect(QRectF(x, 47, 6, 5));
    }
    g.setBrush(QColor(250, 200, 70));
    g.drawPolygon(QPolygonF({QPointF(24, 21), QPointF(44, 32), QPointF(24, 43)}));
    return pixmap;
}
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(DrawIcon(size));
    return icon;
}
