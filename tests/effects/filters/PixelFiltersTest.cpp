#include <gtest/gtest.h>

#include <algorithm>

#include "FiltersTestSupport.h"
#include "effects/filters/Filter.h"
#include "project/Pane.h"

namespace {

class PixelFilters : public ::testing::Test {
protected:
    // A new filter of entry `index` with parameter i set to values[i] at both frames.
    CFilter Make(int index, std::vector<int> values = {})
    {
        CFilter f(index);
        for (size_t i = 0; i < values.size(); ++i) f.m_values.m_params[i]->m_nStart = f.m_values.m_params[i]->m_nEnd = values[i];
        return f;
    }
    // A 256 x 1 image whose pixel i holds i in all three bytes.
    static std::unique_ptr<CImage> Ramp()
    {
        auto image = MakeImage(256, 1, 0, 0, 0);
        for (int i = 0; i < 256; ++i) SetPixel(*image, i, 0, BYTE(i), BYTE(i), BYTE(i));
        return image;
    }
    static void Run(const CFilter& f, CImage* image, int t = 0) { f.Process(nullptr, &f.m_values, t, image); }

    InstalledCatalogue catalogue;
};

TEST_F(PixelFilters, GrayTakesTheMeanOfTheThreeBytes)
{
    const struct {
        BYTE b, g, r;
        int gray;
    } cases[] = {{10, 20, 31, 20}, {255, 255, 255, 255}, {0, 0, 2, 0}, {0, 255, 0, 85}};
    for (const auto& c : cases) {
        auto image = MakeImage(3, 2, c.b, c.g, c.r);
        Run(Make(0), image.get());
        EXPECT_EQ(PixelAt(*image, 2, 1), (std::vector<int>{c.gray, c.gray, c.gray}));
    }
}

TEST_F(PixelFilters, BrightnessAndContrastTable)
{
    const struct {
        int brightness, contrast, in, out;
    } cases[] = {
        {0, 0, 0, 0}, {0, 0, 77, 77}, {0, 0, 255, 255},
        {0, -100, 0, 128}, {0, -100, 255, 128}, {40, -100, 3, 228},
        {-100, 0, 249, 0}, {-100, 0, 255, 5},
        {0, 100, 0, 0}, {0, 100, 100, 72}, {0, 100, 200, 255},
        // (1 - 128) * 50 / 100 truncates to -63.
        {3, -50, 0, 71}, {3, -50, 1, 72},
        // Values beyond the range from a project are taken at its edge.
        {1000, 0, 0, 250}, {0, -1000, 40, 128},
    };
    for (const auto& c : cases) {
        auto image = Ramp();
        Run(Make(2, {c.brightness, c.contrast}), image.get());
        EXPECT_EQ(PixelAt(*image, c.in, 0), (std::vector<int>{c.out, c.out, c.out}))
            << "b " << c.brightness << " c " << c.contrast << " byte " << c.in;
    }
}

TEST_F(PixelFilters, PosterizeLevelsPerChannel)
{
    const struct {
        int levels, in, out;
    } cases[] = {
        {2, 0, 0}, {2, 127, 0}, {2, 128, 255}, {2, 255, 255},
        {64, 1, 0}, {64, 2, 4}, {64, 254, 255}, {64, 255, 255},
        {3, 63, 0}, {3, 64, 127}, {3, 255, 254},
        // Stored level counts outside 2..64 are taken at the edge (1 would divide by zero).
        {1, 127, 0}, {1, 128, 255}, {500, 254, 255},
    };
    for (const auto& c : cases) {
        auto image = Ramp();
        Run(Make(4, {c.levels, c.levels, c.levels}), image.get());
        EXPECT_EQ(PixelAt(*image, c.in, 0), (std::vector<int>{c.out, c.out, c.out})) << c.levels << " levels, byte " << c.in;
    }
    // Red goes through R, green through G, blue through B.
    auto image = MakeImage(1, 1, 191, 254, 128);
    Run(Make(4, {2, 64, 3}), image.get());
    EXPECT_EQ(PixelAt(*image, 0, 0), (std::vector<int>{254, 255, 255}));
}

TEST_F(PixelFilters, HueAndSaturationOnTheWheel)
{
    const struct {
        int hue, saturation;
        BYTE b, g, r;
        std::vector<int> out;  // blue, green, red
    } cases[] = {
        {0, 0, 0, 0, 255, {0, 0, 255}},
        {180, 0, 0, 0, 255, {255, 252, 0}},   // red (hue 0) turns cyan (768)
        {-180, 0, 0, 0, 255, {255, 252, 0}},  // the wheel wraps the other way alike
        {1000, 0, 0, 0, 255, {255, 252, 0}},  // a stored hue beyond 180 acts as 180
        {0, -100, 100, 200, 10, {200, 200, 200}},
        {0, -1000, 100, 200, 10, {200, 200, 200}},
        {0, 0, 90, 90, 90, {90, 90, 90}},
    };
    for (const auto& c : cases) {
        auto image = MakeImage(2, 2, c.b, c.g, c.r);
        Run(Make(3, {c.hue, c.saturation}), image.get());
        EXPECT_EQ(PixelAt(*image, 1, 1), c.out) << "hue " << c.hue << " saturation " << c.saturation;
    }
}

// A 4 x 4 picture with a distinct colour in every pixel: blue = x, green = memory row.
std::unique_ptr<CImage> Grid()
{
    auto image = MakeImage(4, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(*image, x, y, BYTE(10 * x), BYTE(10 * y), 99);
    return image;
}

TEST_F(PixelFilters, CropDefaultsKeepThePicture)
{
    auto image = Grid();
    const Bytes before = PixelBytes(*image);
    Run(Make(19), image.get());
    EXPECT_EQ(PixelBytes(*image), before);
    // Values far outside 0..1000 from a project act as the edges: the whole picture.
    Run(Make(19, {-5000, -1, 99999, 1 << 30}), image.get());
    EXPECT_EQ(PixelBytes(*image), before);
}

TEST_F(PixelFilters, CropStretchesItsRectangleOverTheFrame)
{
    // The top-right quadrant (memory rows 2 and 3, columns 2 and 3) in one colour.
    auto image = MakeImage(4, 4, 1, 2, 3);
    for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) SetPixel(*image, x, y, 200, 100, 50);
    Run(Make(19, {500, 0, 500, 500}), image.get());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*image, x, y), (std::vector<int>{200, 100, 50})) << x << "," << y;

    // Width 0 still keeps one column, stretched over the frame.
    image = Grid();
    Run(Make(19, {0, 0, 0, 1000}), image.get());
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(PixelAt(*image, 0, y)[0], 0);
        for (int x = 1; x < 4; ++x) EXPECT_EQ(PixelAt(*image, x, y), PixelAt(*image, 0, y)) << x << "," << y;
    }

    // Y + Height beyond 1000: the rows below the picture repeat its bottom row.
    image = Grid();
    Run(Make(19, {0, 500, 1000, 1000}), image.get());
    const int rows[4] = {0, 0, 0, 1};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(PixelAt(*image, 3, y), (std::vector<int>{30, 10 * rows[y], 99})) << y;
}

TEST_F(PixelFilters, ColorizeTintsByAnInterpolatedHueAndKeepsLightness)
{
    const auto dominant = [](const CImage& image) {
        const std::vector<int> p = PixelAt(image, 0, 0);
        return int(std::max_element(p.begin(), p.end()) - p.begin());  // 0 blue, 1 green, 2 red
    };
    CFilter f = Make(20);
    f.m_values.m_crStart = RGB(255, 0, 0);
    f.m_values.m_crEnd = RGB(0, 0, 255);
    const struct {
        int t, channel;
    } cases[] = {{0, 2}, {5000, 1}, {10000, 0}};
    for (const auto& c : cases) {
        auto image = MakeImage(1, 1, 100, 100, 100);
        Run(f, image.get(), c.t);
        EXPECT_EQ(dominant(*image), c.channel) << c.t;
    }
    // Black stays black, white stays white.
    for (BYTE v : {BYTE(0), BYTE(255)}) {
        auto image = MakeImage(1, 1, v, v, v);
        Run(f, image.get(), 5000);
        EXPECT_EQ(PixelAt(*image, 0, 0), (std::vector<int>{v, v, v}));
    }
    // Equal colours tint alike at every frame; the colours' own lightness is not used.
    CFilter dark = Make(20), bright = Make(20);
    dark.m_values.m_crStart = dark.m_values.m_crEnd = RGB(128, 0, 0);
    bright.m_values.m_crStart = bright.m_values.m_crEnd = RGB(255, 0, 0);
    auto reference = MakeImage(1, 1, 60, 120, 180);
    Run(dark, reference.get(), 0);
    for (int t : {0, 3000, 10000}) {
        auto a = MakeImage(1, 1, 60, 120, 180), b = MakeImage(1, 1, 60, 120, 180);
        Run(dark, a.get(), t);
        Run(bright, b.get(), t);
        EXPECT_EQ(PixelBytes(*a), PixelBytes(*reference)) << t;
        EXPECT_EQ(PixelBytes(*b), PixelBytes(*reference)) << t;
    }
}

TEST_F(PixelFilters, CurveMappedFiltersFollowTheKneeButCropDoesNot)
{
    // Brightness from 0 to 100 over the clip; knee X 0 maps t = 0 to 5000.
    CFilter bright = Make(2);
    bright.m_values.m_params[0]->m_nEnd = 100;
    bright.m_values.m_nKneeX = 0;
    auto image = MakeImage(1, 1, 0, 0, 0);
    Run(bright, image.get(), 0);
    EXPECT_EQ(PixelAt(*image, 0, 0), (std::vector<int>{125, 125, 125}));

    // Crop's X runs from 0 to 500: at t = 0 it must still be 0, whatever the knee.
    CFilter crop = Make(19);
    crop.m_values.m_params[0]->m_nEnd = 500;
    crop.m_values.m_params[2]->m_nStart = crop.m_values.m_params[2]->m_nEnd = 250;
    crop.m_values.m_nKneeX = 0;
    image = Grid();
    Run(crop, image.get(), 0);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*image, x, 0)[0], 0);
}

// A clip that shows its frame number in the picture and records how it was asked.
class CNumberedPane : public CPane {
public:
    explicit CNumberedPane(int length)
    {
        m_marks[0] = 5;
        m_marks[1] = DWORD(5 + length);
    }
    void GetFrame(double t, CImage* image, BOOL effects) override
    {
        lastEffects = effects;
        SetPixel(*image, 0, 0, BYTE(t), 0, 0);
    }
    BOOL lastEffects = TRUE;
};

TEST_F(PixelFilters, InvertShowsTheFrameFromTheOtherEnd)
{
    const struct {
        int length, t, frame;
    } cases[] = {
        {1, 0, 0}, {1, 5000, 0}, {1, 10000, 0},
        {10, 0, 9}, {10, 10000, 0}, {10, 5000, 5}, {10, 4000, 6}, {10, 4999, 5},
        {3, 7000, 1},
    };
    for (const auto& c : cases) {
        CNumberedPane pane(c.length);
        auto image = MakeImage(1, 1, 200, 0, 0);
        CFilter f = Make(1);
        f.Process(&pane, &f.m_values, c.t, image.get());
        EXPECT_EQ(PixelAt(*image, 0, 0)[0], c.frame) << "length " << c.length << " t " << c.t;
        EXPECT_FALSE(pane.lastEffects);
    }
    // Without a clip nothing is shown.
    auto image = MakeImage(1, 1, 200, 0, 0);
    Run(Make(1), image.get(), 0);
    EXPECT_EQ(PixelAt(*image, 0, 0)[0], 200);
}

TEST_F(PixelFilters, FiltersLeaveAnImageWithoutPixels)
{
    CImage empty;
    for (int index : {0, 2, 3, 4, 19, 20}) Run(Make(index), &empty);
    EXPECT_EQ(empty.GetSafeWidth(), 0);
}

}
