#pragma once
// The hue filter's pixel step on one row: RgbToHsv1536, the two shifts and
// Hsv1536ToRgb, worked out for channels 0..255 with exact quotients, several pixels
// at a time where the machine allows.
#include "platform/win/WinTypes.h"

// Row of width blue, green, red pixels, changed in place; hueShift in -768..768 and
// saturationShift in -255..255, as the filter's parameter ranges give them.
void ShiftHueRow(BYTE* row, int width, int hueShift, int saturationShift);
