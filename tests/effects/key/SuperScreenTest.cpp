/*
 * Checks how colour samples drive a key: converting to hue, saturation and value, sorting a colour
 * into screen (0), border (1) or subject (2), and blending the result. Samples enter the key's
 * parameters first, and the lookup tables are made from them. The classification test builds those
 * tables itself, while the pixel tests only run a pass and then read the output image and the
 * averages left in the key.
 */
#include <gtest/gtest.h>

#include "effects/key/KeyTestSupport.h"
#include "effects/key/Transparency.h"

namespace {

// Hue has 256 steps and is rounded: blue at 240 degrees gives 240 × 256 / 360 = 170.67, so 171.
// (255, 0, 1) lies just short of the full circle and must stay at 255, not wrap to 0.
TEST(SuperScreenTest, HueSaturationValueOnByteScales)
{
    struct {
        Rgb c;
        int h, s, v;
    } const cases[] = {
        {{255, 0, 0}, 0, 255, 255},     {{0, 255, 0}, 85, 255, 255},   {{0, 0, 255}, 171, 255, 255},
        {{50, 50, 50}, 0, 0, 50},       {{0, 0, 0}, 0, 0, 0},          {{255, 0, 1}, 255, 255, 255},
        {{200, 100, 0}, 21, 255, 200},  {{150, 160, 100}, 50, 96, 160}, {{0, 255, 255}, 128, 255, 255},
    };
    for (const auto& c : cases) {
        int h = -1, s = -1, v = -1;
        CTransparency::RgbToHsv(c.c.r, c.c.g, c.c.b, h, s, v);
        EXPECT_EQ(h, c.h) << c.c;
        EXPECT_EQ(s, c.s) << c.c;
        EXPECT_EQ(v, c.v) << c.c;
    }
}

TEST(SuperScreenTest, ClassifiesBySampleTables)
{
    CTransparency key;
    key.m_Params.m_TranspSamples.AddTail(RGB(0, 200, 0));     // hue 85: screen 77..93
    key.m_Params.m_ContentSamples.AddTail(RGB(10, 200, 10));  // channels 2..18, 192..208, 2..18
    key.m_Params.m_ContentSamples.AddTail(RGB(0, 190, 30));   // channels 0..8, 182..198, 22..38
    key.m_Params.m_BorderSamples.AddTail(RGB(200, 100, 0));   // hue 21: border 17..25
    key.BuildSampleTables();
    EXPECT_EQ(key.m_nKeyBrightness, 66);
    // (1, 185, 5) has a hue of about 86, inside the screen band, yet is subject, so a content
    // match outranks the hue. Its red and green fit the second content sample and its blue the
    // first. (200, 0, 0) fits no sample and becomes subject too.
    struct {
        Rgb c;
        int cls;
    } const cases[] = {
        {{0, 200, 0}, 0},
        // Each channel near some content sample, not the same one: subject.
        {{1, 185, 5}, 2},
        {{10, 200, 10}, 2},
        {{200, 100, 0}, 1},
        {{200, 0, 0}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(key.Classify(c.c.r, c.c.g, c.c.b), c.cls) << c.c;

    // With no samples the brightness is 1, not 0, and even black counts as subject.
    CTransparency none;
    none.BuildSampleTables();
    EXPECT_EQ(none.m_nKeyBrightness, 1);
    EXPECT_EQ(none.Classify(0, 0, 0), 2);
}

struct SuperPass {
    CImage overlay{CSize(3, 1)}, background{CSize(3, 1)}, out{CSize(3, 1)};
};

TEST(SuperScreenTest, ScreenTakesTheBackgroundAndBordersAreCorrected)
{
    CTransparency key;
    key.m_Params.m_nKind = kKeySuperScreen;
    key.m_Params.m_TranspSamples.AddTail(RGB(0, 200, 0));
    key.m_Params.m_BorderSamples.AddTail(RGB(200, 100, 0));
    key.m_Params.m_BorderSamples.AddTail(RGB(150, 160, 100));
    key.m_Params.m_Tolerance.SetAt(0, CPoint(0, 3000));
    key.m_Params.m_Tolerance.SetAt(1, CPoint(10000, 3000));  // k = 70
    SuperPass p;
    SetPixel(p.overlay, 0, 0, {0, 230, 0});       // screen, 10 brighter than the samples
    SetPixel(p.overlay, 1, 0, {200, 100, 0});     // border
    SetPixel(p.overlay, 2, 0, {150, 160, 100});   // greenish border
    Fill(p.background, {40, 80, 120});
    key.PrepareMask(3, 1);
    key.Apply(10000, &p.background, &p.overlay, &p.out);

    // The averages cover the three overlay pixels and truncate: red is (0 + 200 + 150) / 3 = 116.
    // Their mean, (116 + 163 + 33) / 3 = 104, is the brightness the background averages are scaled
    // to.
    EXPECT_EQ(key.m_nOverAvgR, 116);
    EXPECT_EQ(key.m_nOverAvgG, 163);
    EXPECT_EQ(key.m_nOverAvgB, 33);
    // Background means (40, 80, 120) scaled by 104 / 80.
    EXPECT_EQ(key.m_nBackAvgR, 52);
    EXPECT_EQ(key.m_nBackAvgG, 104);
    EXPECT_EQ(key.m_nBackAvgB, 156);
    // The screen carries its lighting over: background + (76 - 66).
    EXPECT_EQ(GetPixel(p.out, 0, 0), (Rgb{50, 90, 130}));
    // channel + (mean difference) × 20 / 48; greenish ones × (1 + 10 / 14) in floating point.
    EXPECT_EQ(GetPixel(p.out, 1, 0), (Rgb{174, 76, 51}));
    // Red is 150 − 64 × 20 / 48 × 24 / 14 = 104.3, cut to 104; truncating to −26 before the last
    // factor would give 105.
    EXPECT_EQ(GetPixel(p.out, 2, 0), (Rgb{104, 117, 187}));
    // The pass leaves no mask and no weights behind.
    EXPECT_FALSE(key.HasMask());
    EXPECT_EQ(key.m_pMaskBits, nullptr);

    // A border pixel that the clip marks transparent keeps the background.
    TestPlane plane(p.overlay);
    plane.At(1, 0) = 255;
    p.overlay.m_pMask = plane.bytes.data();
    key.Apply(10000, &p.background, &p.overlay, &p.out);
    // The bytes belong to the plane's vector, which is destroyed before the images, so the pointer
    // must be dropped here.
    p.overlay.m_pMask = nullptr;
    EXPECT_EQ(GetPixel(p.out, 1, 0), (Rgb{40, 80, 120}));
    EXPECT_EQ(GetPixel(p.out, 2, 0), (Rgb{104, 117, 187}));
}

TEST(SuperScreenTest, WithoutSamplesTheOverlayStandsExceptWhereItsPlaneShowsTheBackground)
{
    CTransparency key;
    key.m_Params.m_nKind = kKeySuperScreen;
    key.m_Params.m_nSmoothing = 2;
    SuperPass p;
    SetPixel(p.overlay, 0, 0, {0, 200, 0});
    SetPixel(p.overlay, 1, 0, {1, 2, 3});
    SetPixel(p.overlay, 2, 0, {250, 250, 250});
    Fill(p.background, {40, 80, 120});
    TestPlane plane(p.overlay);
    plane.At(1, 0) = 255;
    plane.At(2, 0) = 254;  // only a full 255 shows the background here
    p.overlay.m_pMask = plane.bytes.data();
    key.Apply(0, &p.background, &p.overlay, &p.out);
    p.overlay.m_pMask = nullptr;
    EXPECT_EQ(key.m_nKeyBrightness, 1);
    EXPECT_EQ(GetPixel(p.out, 0, 0), (Rgb{0, 200, 0}));
    EXPECT_EQ(GetPixel(p.out, 1, 0), (Rgb{40, 80, 120}));
    EXPECT_EQ(GetPixel(p.out, 2, 0), (Rgb{250, 250, 250}));
}

}  // namespace
