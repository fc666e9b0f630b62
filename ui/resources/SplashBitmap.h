#pragma once
// Bitmap 192, the program's picture on the splash screen and in the About box,
// drawn for this program at 1x and 2x.
#include <QImage>

#include "platform/win/WinTypes.h"

constexpr UINT kSplashBitmap = 192;
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 240;

// The picture at `scale` times its size, with that device pixel ratio.
QImage DrawSplashBitmap(int scale);
