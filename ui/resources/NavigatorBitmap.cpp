/*
 * Draws a strip of small pictures by running one function from a table for each cell. The strip is
 * first filled with the mask colour; the painter is then scaled, shifted and clipped per cell, so
 * each function draws as if its cell began at (0, 0). Whatever a function leaves untouched keeps
 * the mask colour.
 */
#include "ui/resources/NavigatorBitmap.h"

#include <QPainter>

#include "ui/resources/ToolBarBitmap.h"

namespace {
const QColor kOutline(40, 40, 48);
const QColor kLens(200, 225, 250);
const QColor kMark(30, 120, 60);

void Magnifier(QPainter& g, bool plus)
{
    g.setPen(QPen(kOutline, 2));
    g.drawLine(10, 10, 14, 14);
    g.setPen(kOutline);
    g.setBrush(kLens);
    g.drawEllipse(QRect(1, 1, 10, 10));
    g.setPen(kMark);
    g.drawLine(4, 6, 8, 6);
    if (plus) g.drawLine(6, 4, 6, 8);
}

void DrawZoomIn(QPainter& g) { Magnifier(g, true); }
void DrawZoomOut(QPainter& g) { Magnifier(g, false); }

// The whole span: a bracket round three strips.
void DrawNavigate(QPainter& g)
{
    g.fillRect(3, 4, 10, 2, QColor(40, 80, 170));
    g.fillRect(5, 7, 8, 2, QColor(230, 180, 40));
    g.fillRect(3, 10, 7, 2, kMark);
    g.setPen(kOutline);
    g.drawLine(1, 2, 1, 13);
    g.drawLine(14, 2, 14, 13);
    g.drawLine(1, 2, 3, 2);
    g.drawLine(1, 13, 3, 13);
    g.drawLine(12, 2, 14, 2);
    g.drawLine(12, 13, 14, 13);
}

// A pointer over a clip.
void DrawSelect(QPainter& g)
{
    g.fillRect(6, 9, 9, 4, QColor(230, 180, 40));
    g.setPen(kOutline);
    g.setBrush(Qt::white);
    g.drawPolygon(QPolygon({QPoint(2, 1), QPoint(2, 12), QPoint(5, 9), QPoint(8, 14), QPoint(10, 13), QPoint(7, 8),
                            QPoint(11, 8)}));
}

// Fills a table place whose cell stays plain mask colour.
void DrawNothing(QPainter&) {}

using DrawFn = void (*)(QPainter&);
// The position in the table is the cell's position in the strip. With fewer entries than
// kNavigatorImageCount the rest would be null pointers, which the drawing loop would call.
const DrawFn kPictures[kNavigatorImageCount] = {DrawZoomIn, DrawZoomOut, DrawNavigate,
                                                DrawSelect, DrawNothing, DrawNothing};
}

QImage DrawNavigatorBitmap(int scale)
{
    QImage strip(kNavigatorImageWidth * kNavigatorImageCount * scale, kNavigatorImageHeight * scale,
                 QImage::Format_RGB32);
    strip.fill(kToolBarMaskColor);
    QPainter g(&strip);
    // No smoothing, so that the mask colour stays exact.
    g.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kNavigatorImageCount; ++i) {
        // Undoes the cell's transform, clip, pen and brush before the next one; otherwise scales
        // and shifts would add up.
        g.save();
        g.scale(scale, scale);
        // Counted in unscaled units because the scale is already set: at scale 2, cell 3 is
        // shifted by 48 units and starts at pixel 96.
        g.translate(i * kNavigatorImageWidth, 0);
        g.setClipRect(0, 0, kNavigatorImageWidth, kNavigatorImageHeight);
        kPictures[i](g);
        g.restore();
    }
    return strip;
}
