#pragma once
// Colour-space conversions shared by the hue and colourize filters: an integer
// HSV on a wheel of 1,536 hue steps and a floating-point HSL.
#include "platform/win/WinTypes.h"

// Hue 0..1535 (red 0, green 512, blue 1024; 256 steps a sixth of the wheel),
// saturation 0..256, value = the largest channel.
void RgbToHsv1536(WORD red, WORD green, WORD blue, LONG& hue, LONG& saturation, LONG& value);
// The lower channels come out as multiples of 4; the channel equal to the
// value keeps it exactly. A hue beyond the wheel leaves the outputs unchanged.
void Hsv1536ToRgb(LONG hue, LONG saturation, WORD value, WORD& red, WORD& green, WORD& blue);

// Channels 0..255; hue in degrees times 255 (0..91,800), saturation and lightness 0..255.
void RgbToHsl(LONG red, LONG green, LONG blue, LONG& hue, LONG& saturation, LONG& lightness);
void HslToRgb(LONG hue, LONG saturation, LONG lightness, LONG& red, LONG& green, LONG& blue);
// One channel 0..1 at hue `h` degrees between the HSL bounds m1 and m2.
double HueToChannel(double h, double m1, double m2);
