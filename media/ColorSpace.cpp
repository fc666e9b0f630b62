/*
 * Converts colours between RGB and two hue-based forms. The first pair works in integers, with hue
 * in six sectors of 256 steps and saturation up to 256; the second works in doubles, with hue as
 * degrees times 255 and the other two values from 0 to 255. Results are truncated, so a round trip
 * can lose a little.
 */
#include "media/ColorSpace.h"

#include <algorithm>
#include <cstdint>

void RgbToHsv1536(WORD red, WORD green, WORD blue, LONG& hue, LONG& saturation, LONG& value)
{
    const LONG r = red, g = green, b = blue;
    const LONG max = std::max({r, g, b});
    const LONG min = std::min({r, g, b});
    value = max;
    saturation = max ? (max - min) * 256 / max : 0;
    // Also catches nearly grey colours whose saturation truncates to 0, and keeps the divisor d
    // from being zero.
    if (saturation == 0) {
        hue = 0;
        return;
    }
    const LONG d = max - min;
    const LONG rc = (max - r) * 256 / d;
    const LONG gc = (max - g) * 256 / d;
    const LONG bc = (max - b) * 256 / d;
    // For 200, 100, 50, gc is 170 and bc 256, so hue is 86; swapping green and blue gives -86,
    // which wraps to 1450.
    if (r == max)
        hue = bc - gc;
    else if (g == max)
        hue = rc - bc + 512;
    else
        hue = gc - rc + 1024;
    if (hue < 0) hue += 1536;
}

void Hsv1536ToRgb(LONG hue, LONG saturation, WORD value, WORD& red, WORD& green, WORD& blue)
{
    if (saturation == 0) {
        red = green = blue = value;
        return;
    }
    if (hue == 1536) hue = 0;
    const int64_t f = hue & 255;
    const LONG sector = hue >> 8;
    const int64_t s = saturation;
    // Dropping two bits here and multiplying by 4 later makes p, q and t multiples of 4, while the
    // top channel stays exact: hue 86, saturation 192, value 200 give 200, 100, 48.
    const int64_t w = value >> 2;
    // 64-bit products: a saturation outside 0..256 must not overflow.
    const WORD p = WORD((256 - s) * w / 256 * 4);
    const WORD q = WORD((256 - f * s / 256) * w / 256 * 4);
    const WORD t = WORD((256 - (255 - f) * s / 256) * w / 256 * 4);
    switch (sector) {
    case 0: red = value; green = t; blue = p; break;
    case 1: red = q; green = value; blue = p; break;
    case 2: red = p; green = value; blue = t; break;
    case 3: red = p; green = q; blue = value; break;
    case 4: red = t; green = p; blue = value; break;
    case 5: red = value; green = p; blue = q; break;
    // A hue outside 0..1536 leaves the three outputs as they were.
    default: break;
    }
}

void RgbToHsl(LONG red, LONG green, LONG blue, LONG& hue, LONG& saturation, LONG& lightness)
{
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    double h = 0, s = 0;
    if (max != min) {
        const double d = max - min;
        s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
        const double rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
        // Shared maxima: the later test decides, as the colour filters expect.
        if (r == max) h = bc - gc;
        if (g == max) h = rc + 2 - bc;
        if (b == max) h = gc + 4 - rc;
        h *= 60;
        if (h < 0) h += 360;
        if (h > 360) h -= 360;
    }
    hue = LONG(h * 255);
    saturation = LONG(s * 255);
    lightness = LONG(l * 255);
}

double HueToChannel(double h, double m1, double m2)
{
    // One turn of correction covers the offsets of 120 that HslToRgb applies to a hue within
    // 0..360.
    if (h < 0) h += 360;
    if (h > 360) h -= 360;
    if (h < 60) return m1 + (m2 - m1) * h / 60;
    if (h < 180) return m2;
    if (h < 240) return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

namespace {
LONG ToChannel(double v)
{
    // Clamp before converting: a far-out input must not overflow the integer.
    return LONG(std::clamp(v * 255, 0.0, 255.0));
}
}

void HslToRgb(LONG hue, LONG saturation, LONG lightness, LONG& red, LONG& green, LONG& blue)
{
    const double h = hue / 255.0, s = saturation / 255.0, l = lightness / 255.0;
    if (s == 0) {
        red = green = blue = ToChannel(l);
        return;
    }
    const double m2 = l <= 0.5 ? l * (1 + s) : l * (1 - s) + s;
    const double m1 = 2 * l - m2;
    // Hue 0 reads red at 120, where the curve is at m2, and green at 0 and blue at 240, both at
    // m1.
    red = ToChannel(HueToChannel(h + 120, m1, m2));
    green = ToChannel(HueToChannel(h, m1, m2));
    blue = ToChannel(HueToChannel(h - 120, m1, m2));
}
