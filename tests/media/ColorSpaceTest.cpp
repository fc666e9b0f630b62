/*
 * Checks the conversions between RGB and two hue-based forms, HSV on a wheel of 1536 steps and HSL
 * with degrees times 255, against known values and by round trips. Small wrappers turn the
 * functions' output parameters into structs that can be compared and printed. The last test runs
 * the byte version of RGB to HSV against the general one for every 24-bit colour.
 */
#include "media/ColorSpace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Hue has six sections of 256 steps, saturation is full at 256, and value is the largest channel
// in the range of the input.
struct Hsv {
    LONG h, s, v;
    bool operator==(const Hsv&) const = default;
};
struct Rgb16 {
    WORD r, g, b;
    bool operator==(const Rgb16&) const = default;
};
struct Triple {
    LONG a, b, c;
    bool operator==(const Triple&) const = default;
};
// GoogleTest prints both sides of a failed comparison through these operators; without them it
// would show raw bytes.
std::ostream& operator<<(std::ostream& o, const Hsv& x) { return o << x.h << "/" << x.s << "/" << x.v; }
std::ostream& operator<<(std::ostream& o, const Rgb16& x) { return o << x.r << "," << x.g << "," << x.b; }
std::ostream& operator<<(std::ostream& o, const Triple& x) { return o << x.a << "," << x.b << "," << x.c; }

Hsv ToHsv(WORD r, WORD g, WORD b)
{
    // -9 is not a valid result for any field, so an output the function forgets to set makes the
    // comparison fail.
    Hsv x{-9, -9, -9};
    RgbToHsv1536(r, g, b, x.h, x.s, x.v);
    return x;
}
// The starting value of x shows through when the conversion writes nothing, which the tests for
// hues off the wheel rely on.
Rgb16 FromHsv(LONG h, LONG s, WORD v, Rgb16 x = {7, 7, 7})
{
    Hsv1536ToRgb(h, s, v, x.r, x.g, x.b);
    return x;
}
Triple ToHsl(LONG r, LONG g, LONG b)
{
    Triple x{};
    RgbToHsl(r, g, b, x.a, x.b, x.c);
    return x;
}
Triple FromHsl(LONG h, LONG s, LONG l)
{
    Triple x{};
    HslToRgb(h, s, l, x.a, x.b, x.c);
    return x;
}
}

TEST(ColorSpace, RgbToHsv1536PutsThePrimariesOnTheWheel)
{
    struct Case {
        WORD r, g, b;
        Hsv want;
    };
    const Case cases[] = {
        {255, 0, 0, {0, 256, 255}},      {0, 255, 0, {512, 256, 255}},   {0, 0, 255, {1024, 256, 255}},
        {255, 255, 0, {256, 256, 255}},  {0, 255, 255, {768, 256, 255}}, {255, 0, 255, {1280, 256, 255}},
        {255, 128, 0, {129, 256, 255}},  {200, 100, 50, {86, 192, 200}}, {0, 0, 0, {0, 0, 0}},
        {77, 77, 77, {0, 0, 77}},        {65535, 65535, 65535, {0, 0, 65535}},
        {65535, 0, 0, {0, 256, 65535}},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHsv(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
}

TEST(ColorSpace, Hsv1536ToRgbGivesLowerChannelsInStepsOfFour)
{
    EXPECT_EQ(FromHsv(0, 256, 255), (Rgb16{255, 0, 0}));
    EXPECT_EQ(FromHsv(512, 256, 255), (Rgb16{0, 255, 0}));
    EXPECT_EQ(FromHsv(1024, 256, 255), (Rgb16{0, 0, 255}));
    // 1536 is still accepted and means the same red as 0; one step below 0 is already refused.
    EXPECT_EQ(FromHsv(1536, 256, 255), (Rgb16{255, 0, 0}));
    // Yellow does not come back whole: 255 / 4 is 63 in whole numbers, and 63 * 4 gives 252 for
    // red, while the largest channel keeps its exact 255.
    EXPECT_EQ(FromHsv(256, 256, 255), (Rgb16{252, 255, 0}));
    EXPECT_EQ(FromHsv(900, 0, 77), (Rgb16{77, 77, 77}));
    // Beyond the wheel the outputs are left as they were.
    EXPECT_EQ(FromHsv(1600, 256, 255), (Rgb16{7, 7, 7}));
    EXPECT_EQ(FromHsv(-1, 256, 255), (Rgb16{7, 7, 7}));

    for (LONG hue = 0; hue < 1536; hue += 5)
        for (const LONG sat : {1, 100, 256}) {
            // 201 is not a multiple of 4, so a lower channel cannot be mistaken for the maximum,
            // and the check below exempts only channels that hold the value itself.
            const Rgb16 c = FromHsv(hue, sat, 201);
            const WORD max = std::max({c.r, c.g, c.b});
            ASSERT_EQ(max, 201) << hue << "/" << sat;
            for (const WORD ch : {c.r, c.g, c.b})
                if (ch != 201) {
                    ASSERT_EQ(ch % 4, 0) << hue << "/" << sat;
                }
        }
}

TEST(ColorSpace, HsvRoundTripStaysClose)
{
    // The way back quantises the lower channels to multiples of 4 of value / 4.
    for (WORD r = 0; r < 256; r += 15)
        for (WORD g = 0; g < 256; g += 17)
            for (WORD b = 0; b < 256; b += 51) {
                const Hsv x = ToHsv(r, g, b);
                ASSERT_GE(x.h, 0);
                ASSERT_LT(x.h, 1536);
                const Rgb16 back = FromHsv(x.h, x.s, WORD(x.v));
                ASSERT_LE(std::abs(back.r - r), 8) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(back.g - g), 8) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(back.b - b), 8) << r << "," << g << "," << b;
            }
}

TEST(ColorSpace, RgbToHslGivesDegreesTimes255)
{
    struct Case {
        LONG r, g, b;
        Triple want;
    };
    const Case cases[] = {
        {0, 0, 255, {61200, 255, 127}}, {255, 0, 0, {0, 255, 127}},   {0, 255, 0, {30600, 255, 127}},
        {255, 255, 0, {15300, 255, 127}}, {255, 0, 255, {76500, 255, 127}}, {255, 255, 255, {0, 0, 255}},
        {0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHsl(c.r, c.g, c.b), c.want) << c.r << "," << c.g << "," << c.b;
}

TEST(ColorSpace, HslToRgbOfAGreyIsTheLightness)
{
    // With saturation 0 the hue has no effect, so an arbitrary one is passed.
    for (LONG l = 0; l < 256; ++l) ASSERT_EQ(FromHsl(12345, 0, l), (Triple{l, l, l})) << l;
    // The lightness was cut to 127 on the way in, so full blue returns as 2 * 127 = 254. This loss
    // is why the round trip below allows a small difference.
    EXPECT_EQ(FromHsl(61200, 255, 127), (Triple{0, 0, 254}));
    EXPECT_EQ(FromHsl(0, 255, 255), (Triple{255, 255, 255}));
}

TEST(ColorSpace, HslRoundTripStaysClose)
{
    for (LONG r = 0; r < 256; r += 15)
        for (LONG g = 0; g < 256; g += 17)
            for (LONG b = 0; b < 256; b += 51) {
                const Triple x = ToHsl(r, g, b);
                ASSERT_GE(x.a, 0);
                // 91800 is 360 * 255, one full turn.
                ASSERT_LE(x.a, 91800);
                const Triple back = FromHsl(x.a, x.b, x.c);
                ASSERT_LE(std::abs(back.a - r), 3) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(back.b - g), 3) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(back.c - b), 3) << r << "," << g << "," << b;
            }
}

TEST(ColorSpace, HueToChannelWrapsAndRamps)
{
    struct Case {
        double h, want;
    };
    // m1 = 0.2, m2 = 0.8.
    const Case cases[] = {{0, 0.2},   {30, 0.5},  {60, 0.8},  {179, 0.8}, {210, 0.5},
                          {240, 0.2}, {360, 0.2}, {-60, 0.2}, {-330, 0.5}, {420, 0.8}};
    for (const Case c : cases) EXPECT_NEAR(HueToChannel(c.h, 0.2, 0.8), c.want, 1e-12) << c.h;
}

TEST(ColorSpace, ByteHsvMatchesRgbToHsv1536ForEveryColour)
{
    int wrong = 0;
    for (unsigned c = 0; c < (1u << 24); ++c) {
        const unsigned r = c & 255, g = (c >> 8) & 255, b = c >> 16;
        LONG hue, saturation, value;
        RgbToHsv1536(WORD(r), WORD(g), WORD(b), hue, saturation, value);
        int fastHue, fastSaturation;
        ByteRgbToHsv1536(r, g, b, fastHue, fastSaturation);
        // Mismatches are counted and checked once at the end, which spares 16.7 million
        // assertions. Value is not compared because the byte version does not return it.
        wrong += fastHue != hue || fastSaturation != saturation;
    }
    EXPECT_EQ(wrong, 0);
}
