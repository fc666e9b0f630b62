#pragma once
// A grey strip of `width` x `height` pixels to draw clips on: one clip covering it all,
// cells of 80 pixels, one frame each.
#include <QColor>
#include <QImage>

#include "platform/gdi/DC.h"
#include "project/StripDrawContext.h"

struct StripCanvas {
    StripCanvas(int width, int height) : image(width, height, QImage::Format_RGB32), dc(&image)
    {
        image.fill(QColor(128, 128, 128));
        ctx.pDC = &dc;
        ctx.clientWidth = width;
        ctx.framesPerCell = 1;
        ctx.cellWidth = 80;
        ctx.stripHeight = height;
        ctx.clip = CRect(0, 0, width, height);
        ctx.update = CRect(0, 0, width, height);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    QImage image;
    CDC dc;
    StripDrawContext ctx;
};
