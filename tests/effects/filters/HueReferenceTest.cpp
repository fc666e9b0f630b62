// The hue filter against the conversions it is defined by, byte for byte: every colour, and random pictures of small and odd sizes at random shifts.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "FiltersTestSupport.h"
#include "effects/filters/Filter.h"
#include "media/ColorSpace.h"
#include "support/EachSimdTarget.h"

namespace {

// The filter's pixel loop written with RgbToHsv1536 and Hsv1536ToRgb.
void ReferenceHue(CImage& image, int hueParam, int saturationParam)
{
    // Both divisions truncate toward zero, which the filter has to match: hue -97 gives -148992 /
    // 360 = -413, and saturation 55 gives 14025 / 100 = 140.
    const LONG hueShift = hueParam * 1536 / 360, saturationShift = saturationParam * 255 / 100;
    for (int y = 0; y < image.GetHeight(); ++y) {
        BYTE* p = image.GetRow(y);
        for (int x = 0; x < image.GetWidth(); ++x, p += 3) {
            LONG h, s, v;
            RgbToHsv1536(p[2], p[1], p[0], h, s, v);
            h += hueShift;
            // A hue within -180..180 shifts by at most 768, half the wheel of 1536 steps, so a
            // single correction either way is enough.
            if (h < 0) h += 1536;
            if (h >= 1536) h -= 1536;
            s = std::clamp<LONG>(s + saturationShift, 0, 255);
            WORD r = p[2], g = p[1], b = p[0];
            Hsv1536ToRgb(h, s, WORD(v), r, g, b);
            p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r);
        }
    }
}

void RunHue(CImage& image, int hue, int saturation)
{
    CFilter filter(3);
    // Start and end are equal, so the time passed to Process has no influence on the values used.
    filter.m_values.m_params[0]->m_nStart = filter.m_values.m_params[0]->m_nEnd = hue;
    filter.m_values.m_params[1]->m_nStart = filter.m_values.m_params[1]->m_nEnd = saturation;
    filter.Process(nullptr, &filter.m_values, 5000, &image);
}

void ExpectSameAsReference(const CImage& source, int hue, int saturation)
{
    auto fast = MakeImage(source.GetWidth(), source.GetHeight(), 0, 0, 0);
    auto slow = MakeImage(source.GetWidth(), source.GetHeight(), 0, 0, 0);
    const size_t bytes = size_t(source.GetStride()) * size_t(source.GetHeight());
    // The copy takes whole strides, padding included; that works because all three images have the
    // same size.
    std::copy(source.m_pBits, source.m_pBits + bytes, fast->m_pBits);
    std::copy(source.m_pBits, source.m_pBits + bytes, slow->m_pBits);
    RunHue(*fast, hue, saturation);
    ReferenceHue(*slow, hue, saturation);
    // A failed ASSERT leaves only this helper, so the random test still goes on to its next round.
    ASSERT_EQ(PixelBytes(*fast), PixelBytes(*slow))
        << source.GetWidth() << "x" << source.GetHeight() << " hue " << hue << " saturation " << saturation;
}

}  // namespace

TEST(HueReference, EveryColour)
{
    InstalledCatalogue catalogue;
    // 4096 x 4096 is 2^24 pixels, exactly one for each 24-bit colour.
    auto all = MakeImage(4096, 4096, 0, 0, 0);
    for (int y = 0; y < 4096; ++y)
        for (int x = 0; x < 4096; ++x) {
            const int c = y * 4096 + x;
            // The index is split into bytes: c = 0x010203 gives blue 3, green 2, red 1.
            SetPixel(*all, x, y, BYTE(c), BYTE(c >> 8), BYTE(c >> 16));
        }
    ExpectSameAsReference(*all, -97, 55);
}

TEST(HueReference, RandomPicturesSizesAndShifts)
{
    InstalledCatalogue catalogue;
    ForEachSimdTarget([] {
        // Seeding inside the callback gives each target the same sequence of pictures.
        std::mt19937 rng(3);
        for (int round = 0; round < 300; ++round) {
            // The first 150 rounds cycle through widths 1 to 9, where a row may be shorter than
            // one vector step; later rounds go up to 200.
            const int w = round < 150 ? 1 + round % 9 : 1 + int(rng() % 200), h = 1 + int(rng() % 9);
            auto image = MakeImage(w, h, 0, 0, 0);
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < image->GetStride(); ++i) image->GetRow(y)[i] = BYTE(rng());
            ExpectSameAsReference(*image, int(rng() % 361) - 180, int(rng() % 201) - 100);
        }
    });
}
