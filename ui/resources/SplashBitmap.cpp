/*
 * Paints the splash picture from back to front: gradient, film strip, play mark, program name and
 * a thin border. Coordinates are in unscaled units throughout, because the image's device pixel
 * ratio makes the painter scale them.
 */
#include "ui/resources/SplashBitmap.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include "res/Strings.h"

namespace {
constexpr UINT kProgramName = 113;

void FilmStrip(QPainter& g, int y)
{
    g.fillRect(0, y, kSplashWidth, 54, QColor(24, 24, 30));
    for (int x = 6; x < kSplashWidth; x += 18) {
        g.fillRect(x, y + 4, 9, 6, QColor(235, 235, 225));
        g.fillRect(x, y + 44, 9, 6, QColor(235, 235, 225));
    }
    const QColor frames[] = {QColor(70, 120, 200), QColor(220, 170, 60), QColor(90, 170, 110), QColor(200, 80, 70)};
    // Frames are 43 wide with gaps of 6, hence the step of 49; the last one spans 351 to 394. The
    // four colours come round twice.
    for (int i = 0; i < 8; ++i) g.fillRect(8 + i * 49, y + 14, 43, 26, frames[i % 4]);
}
}

QImage DrawSplashBitmap(int scale)
{
    QImage image(kSplashWidth * scale, kSplashHeight * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashHeight);
    sky.setColorAt(0, QColor(16, 32, 72));
    sky.setColorAt(1, QColor(60, 100, 160));
    g.fillRect(QRect(0, 0, kSplashWidth, kSplashHeight), sky);
    FilmStrip(g, 150);
    // A play mark beside the name.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(250, 210, 80));
    g.drawPolygon(QPolygon({QPoint(36, 48), QPoint(84, 76), QPoint(36, 104)}));
    QFont font;
    font.setPixelSize(40);
    font.setBold(true);
    g.setFont(font);
    g.setPen(QColor(245, 245, 250));
    // The text rectangle runs from y 40 to 112, so its middle, 76, is level with the tip of the
    // play mark.
    g.drawText(QRect(100, 40, kSplashWidth - 110, 72), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(LoadString(kProgramName)));
    g.setPen(QColor(245, 245, 250, 160));
    g.setBrush(Qt::NoBrush);
    // The half-unit offset centres the one-unit pen on whole units, which keeps the border sharp
    // under antialiasing.
    g.drawRect(QRectF(0.5, 0.5, kSplashWidth - 1, kSplashHeight - 1));
    return image;
}
