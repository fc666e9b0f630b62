#pragma once
// Bitmap 186, the pictures of the navigator's toolbar, drawn for this program: a
// strip of 16 x 15 cells on the toolbar mask colour, one per entry of toolbar 186
// that is not a separator (the time display's places stay empty).
#include <QImage>

constexpr int kNavigatorImageWidth = 16;
constexpr int kNavigatorImageHeight = 15;
constexpr int kNavigatorImageCount = 6;

// The strip at `scale` times its size (1 or 2).
QImage DrawNavigatorBitmap(int scale);
