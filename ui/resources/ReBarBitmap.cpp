#include "ui/resources/ReBarBitmap.h"

namespace {
constexpr int kWidth = 16;
// Taller than any toolbar band, so the pattern does not repeat down the band.
constexpr int kHeight = 128;
// A 4 x 4 ordered dither: black grows denser towards the bottom of the band.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

QRgb FromColorRef(COLORREF c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
}

QImage DrawReBarBitmap()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        // Up to 5 of 16 pixels black at the bottom.
        const int level = y * 6 / kHeight;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) row[x] = kBayer[y & 3][x & 3] < level ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

QImage MapReBarBitmap(COLORREF white, COLORREF black)
{
    QImage image = DrawReBarBitmap();
    const QRgb w = FromColorRef(white);
    const QRgb b = FromColorRef(black);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0 ? b : w;
    }
    return image;
}
