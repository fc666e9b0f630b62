#pragma once
// Bitmap 231, the toolbar band's background: black and white only, so the band
// can show it in two interface colours.
#include <QImage>

#include "platform/win/WinTypes.h"

constexpr UINT kReBarBitmap = 231;

QImage DrawReBarBitmap();
// The bitmap with its white shown as `white` and its black as `black`.
QImage MapReBarBitmap(COLORREF white, COLORREF black);
