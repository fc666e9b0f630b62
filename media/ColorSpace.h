#pragma once
// Colour-space conversions shared by the hue and colourize filters: an integer
// HSV on a wheel of 1,536 hue steps and a floating-point HSL.
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/win/WinTypes.h"

// Hue 0..1535 (red 0, green 512, blue 1024; 256 steps a sixth of the wheel),
// saturation 0..256, value = the largest channel.
void RgbToHsv1536(WORD red, WORD green, WORD blue, LONG& hue, LONG& saturation, LONG& value);
// The lower channels come out as multiples of 4; the channel equal to the
// value keeps it exactly. A hue beyond the wheel leaves the outputs unchanged.

// 2^32 / d rounded up: (n * entry) >> 32 is n / d for every n below 2^16 and d in 1..255.
inline constexpr std::array<uint64_t, 256> kByteReciprocals = [] {
    std::array<uint64_t, 256> of{};
    for (uint64_t d = 1; d < 256; ++d) of[d] = ((uint64_t(1) << 32) + d - 1) / d;
    return of;
}();

// RgbToHsv1536's hue and saturation for channels 0..255 (its value is the largest
// channel), every quotient taken exactly by a multiplication, for the pixel loops.
inline void ByteRgbToHsv1536(unsigned r, unsigned g, unsigned b, int& hue, int& saturation)
{
    auto divide = [](unsigned n, unsigned d) { return int((n * kByteReciprocals[d]) >> 32); };
    const unsigned max = std::max({r, g, b}), min = std::min({r, g, b});
    hue = saturation = 0;
    if (max == 0) return;
    const unsigned d = max - min;
    saturation = divide(d * 256, max);
    if (saturation == 0) return;
    const int rc = divide((max - r) * 256, d), gc = divide((max - g) * 256, d), bc = divide((max - b) * 256, d);
    hue = r == max ? bc - gc : g == max ? rc - bc + 512 : gc - rc + 1024;
    if (hue < 0) hue += 1536;
}
void Hsv1536ToRgb(LONG hue, LONG saturation, WORD value, WORD& red, WORD& green, WORD& blue);

// Channels 0..255; hue in degrees times 255 (0..91,800), saturation and lightness 0..255.
void RgbToHsl(LONG red, LONG green, LONG blue, LONG& hue, LONG& saturation, LONG& lightness);
void HslToRgb(LONG hue, LONG saturation, LONG lightness, LONG& red, LONG& green, LONG& blue);
// One channel 0..1 at hue `h` degrees between the HSL bounds m1 and m2.
double HueToChannel(double h, double m1, double m2);
