#pragma once
// The pictures of the main toolbar's buttons, drawn for this program: a strip of
// 22 x 20 cells on the mask colour, light grey, one cell per button that is not a
// separator. Bitmap 226 holds the normal pictures, 219 the hot ones (under the mouse).
#include <QImage>
#include <QPixmap>
#include <vector>

#include "platform/win/WinTypes.h"

constexpr UINT kToolBarNormalBitmap = 226;
constexpr UINT kToolBarHotBitmap = 219;
constexpr int kToolBarImageWidth = 22;
constexpr int kToolBarImageHeight = 20;
constexpr int kToolBarImageCount = 13;
// Red, green and blue 192: where the strip shows the toolbar beneath.
constexpr QRgb kToolBarMaskColor = qRgb(192, 192, 192);

// The strip at `scale` times its size (1 or 2).
QImage DrawToolBarBitmap(bool hot, int scale);
// The strip cut into its cells, the mask colour made transparent; each pixmap has
// the device pixel ratio `scale`.
std::vector<QPixmap> SplitImageStrip(const QImage& strip, int cellWidth, QRgb mask, int scale);
