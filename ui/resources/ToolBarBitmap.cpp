/*
 * Paints the toolbar strip cell by cell with QPainter and cuts a strip into transparent pixmaps.
 * Each picture function draws in unscaled cell coordinates, 22 by 20 from the cell's own top left
 * corner. DrawToolBarBitmap sets the scale, offset and clip around each call and undoes them
 * afterwards, so a picture function may leave the painter changed. SplitImageStrip is the reverse
 * step and finds the background purely by colour.
 */
#include "ui/resources/ToolBarBitmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The pictures are pixel art: no smoothing, so that the mask colour stays exact.
struct Palette {
    // None of these may equal kToolBarMaskColor: SplitImageStrip would turn such pixels
    // transparent inside the picture.
    QColor outline{40, 40, 48};
    QColor paper{255, 255, 255};
    QColor folder{230, 180, 40};
    QColor disk{40, 80, 170};
    QColor metal{150, 150, 160};
    QColor arrow{30, 120, 60};
    QColor screen{20, 40, 90};
    QColor accent{200, 40, 40};
    QColor film{60, 60, 70};
    QColor light{250, 240, 170};
};

// QColor::lighter(135) multiplies the brightness by 1.35, so the disk's blue of 170 becomes about
// 229. The metal and light colours also stay the same in both sets.
Palette MakePalette(bool hot)
{
    Palette p;
    if (!hot) return p;
    // Hot pictures: brighter colours, the paper and outlines as they are.
    for (QColor* c : {&p.folder, &p.disk, &p.arrow, &p.screen, &p.accent, &p.film})
        *c = c->lighter(135);
    return p;
}

// A sheet with its top right corner folded over 4 pixels. The outline runs through x + w and y +
// h, so at scale 1 a page covers one pixel more than w and h each way: x 5 with w 11 reaches
// column 16.
void Page(QPainter& g, const Palette& p, int x, int y, int w, int h)
{
    const QPolygon page({QPoint(x, y), QPoint(x + w - 4, y), QPoint(x + w, y + 4), QPoint(x + w, y + h),
                         QPoint(x, y + h)});
    g.setPen(p.outline);
    g.setBrush(p.paper);
    g.drawPolygon(page);
    g.drawLine(x + w - 4, y, x + w - 4, y + 4);
    g.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void DrawNew(QPainter& g, const Palette& p)
{
    Page(g, p, 5, 2, 11, 15);
    g.setPen(p.accent);
    g.drawLine(14, 12, 18, 12);
    g.drawLine(16, 10, 16, 14);
}

// The dark back and its tab come first, since the slanted front is filled and must cover their
// lower part.
void DrawOpen(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.folder.darker(120));
    g.drawRect(2, 5, 16, 11);
    g.drawRect(2, 4, 6, 1);
    g.setBrush(p.folder);
    g.drawPolygon(QPolygon({QPoint(5, 8), QPoint(20, 8), QPoint(17, 16), QPoint(2, 16)}));
}

void DrawSave(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.disk);
    g.drawRect(3, 2, 15, 15);
    g.setBrush(p.paper);
    g.drawRect(6, 2, 9, 6);
    g.setBrush(p.metal);
    g.drawRect(6, 11, 9, 6);
    // fillRect has no outline and covers exactly 2 by 4 pixels, unlike drawRect, whose pen adds a
    // pixel to the right and below.
    g.fillRect(12, 3, 2, 4, p.outline);
}

void DrawCut(QPainter& g, const Palette& p)
{
    g.setPen(QPen(p.metal.darker(130), 1));
    g.drawLine(8, 2, 12, 11);
    g.drawLine(14, 2, 10, 11);
    g.setPen(p.accent);
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRect(5, 11, 5, 5));
    g.drawEllipse(QRect(12, 11, 5, 5));
}

// The second page is filled with paper, so drawing it last hides the corner of the first where
// they overlap.
void DrawCopy(QPainter& g, const Palette& p)
{
    Page(g, p, 3, 2, 9, 11);
    Page(g, p, 9, 6, 9, 11);
}

void DrawPaste(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.folder.darker(150));
    g.drawRect(3, 3, 12, 14);
    g.setBrush(p.metal);
    g.drawRect(6, 2, 6, 3);
    Page(g, p, 10, 7, 8, 11);
}

// The arrow points left; mirrored, x becomes 22 - x, so the tip at 2 lands on 20. The painter
// applies the last transform to the points first, hence the translation before the flip. The flip
// stays on the painter until the caller restores it.
void Arrow(QPainter& g, const Palette& p, bool mirrored)
{
    if (mirrored) {
        g.translate(kToolBarImageWidth, 0);
        g.scale(-1, 1);
    }
    QPainterPath bow;
    bow.moveTo(6, 8);
    bow.cubicTo(10, 3, 18, 4, 17, 11);
    bow.cubicTo(16, 15, 12, 16, 9, 15);
    g.setPen(QPen(p.arrow, 2));
    g.setBrush(Qt::NoBrush);
    g.drawPath(bow);
    g.setPen(p.arrow);
    g.setBrush(p.arrow);
    g.drawPolygon(QPolygon({QPoint(2, 9), QPoint(8, 4), QPoint(8, 11)}));
}

void DrawUndo(QPainter& g, const Palette& p) { Arrow(g, p, false); }
void DrawRedo(QPainter& g, const Palette& p) { Arrow(g, p, true); }

// The place of the "Ruler units" list: covered by the list, left empty.
void DrawNothing(QPainter&, const Palette&) {}

void DrawPreview(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.metal);
    g.drawRect(2, 2, 17, 13);
    g.setBrush(p.screen);
    g.drawRect(4, 4, 13, 9);
    g.setPen(p.light);
    g.setBrush(p.light);
    g.drawPolygon(QPolygon({QPoint(9, 6), QPoint(13, 8), QPoint(9, 10)}));
    g.fillRect(8, 16, 6, 2, p.outline);
}

void DrawTransitions(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.screen);
    g.drawRect(2, 2, 11, 11);
    g.setBrush(p.folder);
    g.drawRect(8, 7, 11, 11);
    // The wipe edge between the two pictures.
    g.setPen(p.accent);
    g.drawLine(9, 17, 18, 8);
}

void DrawNavigator(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.paper);
    g.drawRect(1, 3, 19, 13);
    g.fillRect(3, 5, 7, 2, p.disk);
    g.fillRect(11, 5, 6, 2, p.folder);
    g.fillRect(5, 9, 9, 2, p.arrow);
    g.fillRect(3, 13, 13, 2, p.accent);
    // The frame is drawn last and without a brush, so the coloured bars stay visible through it.
    g.setPen(p.accent);
    g.setBrush(Qt::NoBrush);
    g.drawRect(7, 4, 6, 11);
}

void DrawMovie(QPainter& g, const Palette& p)
{
    g.setPen(p.outline);
    g.setBrush(p.film);
    g.drawRect(1, 4, 19, 12);
    for (int x = 3; x < 20; x += 4) {
        g.fillRect(x, 5, 2, 2, p.paper);
        g.fillRect(x, 13, 2, 2, p.paper);
    }
    g.fillRect(4, 8, 6, 4, p.light);
    g.fillRect(12, 8, 6, 4, p.light.darker(115));
}

using DrawFn = void (*)(QPainter&, const Palette&);
// In the order of the toolbar's buttons.
const DrawFn kPictures[kToolBarImageCount] = {DrawNew,  DrawOpen,    DrawSave,        DrawCut,       DrawCopy,
                                              DrawPaste, DrawUndo,   DrawRedo,        DrawNothing,   DrawPreview,
                                              DrawTransitions, DrawNavigator, DrawMovie};
}

// At scale 2 the strip is 22 * 13 * 2 = 572 pixels wide and 40 high. It is filled with the mask
// colour first, so whatever a picture leaves unpainted becomes transparent when the strip is
// split.
QImage DrawToolBarBitmap(bool hot, int scale)
{
    const Palette palette = MakePalette(hot);
    QImage strip(kToolBarImageWidth * kToolBarImageCount * scale, kToolBarImageHeight * scale, QImage::Format_RGB32);
    strip.fill(kToolBarMaskColor);
    QPainter g(&strip);
    g.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kToolBarImageCount; ++i) {
        g.save();
        // Scaling comes before the translation so that the offset counts in unscaled cells: cell 3
        // at scale 2 starts at pixel 3 * 22 * 2 = 132.
        g.scale(scale, scale);
        g.translate(i * kToolBarImageWidth, 0);
        // Keeps a picture from painting into its neighbour's cell.
        g.setClipRect(0, 0, kToolBarImageWidth, kToolBarImageHeight);
        kPictures[i](g, palette);
        g.restore();
    }
    return strip;
}

// Cells are taken from left to right at the full height of the strip; a remainder narrower than a
// cell is dropped. A strip of 572 pixels with cells of 22 at scale 2 gives 13 pixmaps.
std::vector<QPixmap> SplitImageStrip(const QImage& strip, int cellWidth, QRgb mask, int scale)
{
    std::vector<QPixmap> cells;
    const int w = cellWidth * scale;
    // Without a positive step the loop below would not advance.
    if (w <= 0) return cells;
    // This format gives each pixel an alpha channel and makes it one 32-bit QRgb, which the row
    // access below relies on.
    const QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x + w <= source.width(); x += w) {
        QImage cell = source.copy(x, 0, w, source.height());
        for (int y = 0; y < cell.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
            // Only red, green and blue are compared, whatever the alpha; the value 0 is fully
            // transparent.
            for (int i = 0; i < cell.width(); ++i)
                if ((row[i] & 0xFFFFFF) == (mask & 0xFFFFFF)) row[i] = 0;
        }
        QPixmap pixmap = QPixmap::fromImage(cell);
        // A 44-pixel cell at scale 2 is thus laid out as 22 wide.
        pixmap.setDevicePixelRatio(scale);
        cells.push_back(pixmap);
    }
    return cells;
}
