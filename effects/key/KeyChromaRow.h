#pragma once
// One row of the chroma key's mask: a pixel whose hue lies in the band and whose
// saturation lies within saturationLow..saturationHigh is keyed out (255), any other
// gets the faded value; mask bytes already 255 stay.
#include "platform/win/WinTypes.h"

struct ChromaBand {
    bool anyHue;
    int hueLow, hueHigh;  // hueLow > hueHigh: the band wraps past 0
    int saturationLow, saturationHigh;
    BYTE faded;
};

void KeyChromaRow(const BYTE* pixels, int width, const ChromaBand& band, BYTE* mask);
