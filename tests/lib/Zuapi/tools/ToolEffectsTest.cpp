// What a user expects of the tools that have no single reference answer.
#include "ToolTestImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Feeds small synthetic pictures to the tools and checks results that can be worked out by hand:
// flat fields, single bright pixels, steps, lines and ramps. Flat and AllPixels build and check
// uniform images, while the other tests write their pixels directly. Each test passes its own
// value list, which starts with the window width and height; emboss also reads an angle and a base
// colour from the fourth and fifth places. Channels are stored blue, green, red, and 8-bit images
// use just the first entry of a colour array.
TestImage Flat(int w, int h, int bpp, const BYTE bgr[3])
{
    TestImage img(w, h, bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c)
                img.At(x, y)[c] = bgr[c];
    return img;
}

bool AllPixels(const TestImage& img, const BYTE expected[3])
{
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            for (int c = 0; c < img.bpp; ++c)
                if (img.At(x, y)[c] != expected[c])
                    return false;
    return true;
}

TEST(ToolEffects, FlatPicture)
{
    const BYTE colour[3] = {40, 90, 200}; // blue, green, red
    const BYTE black[3] = {0, 0, 0};
    const BYTE white[3] = {255, 255, 255};
    const BYTE base[3] = {32, 64, 128};
    struct Case {
        const char* tool;
        const BYTE* expected; // null: unchanged
    };
    // Means, ranks and picks of equal samples return that sample, and sharpening cancels out: 5 *
    // 40 - 4 * 40 = 40. Outline is maximum minus minimum, so it gives 0.
    const Case cases[] = {{"smooth_simp", nullptr}, {"median_filt", nullptr}, {"maximum_effect", nullptr},
        {"minimum_effect", nullptr}, {"mosaic_effect", nullptr}, {"facetted_effect", nullptr},
        {"graham_filt", nullptr}, {"sharp_filt", nullptr}, {"heavysharp_filt", nullptr},
        {"tornado_drawing", nullptr}, {"outline_filt", black}, {"hand_drawing", white}};
    for (const Case& c : cases) {
        TestImage src = Flat(11, 7, 3, colour);
        const TestImage out = RunHostTool(c.tool, src, {7, 5, 0, 0});
        EXPECT_TRUE(AllPixels(out, c.expected ? c.expected : colour)) << c.tool;
    }
    // Emboss: no slope, so the base colour (red 128, green 64, blue 32) everywhere.
    TestImage src = Flat(11, 7, 3, colour);
    // The base colour is packed with red in the low byte, the reverse of the order in which pixels
    // are stored.
    EXPECT_TRUE(AllPixels(RunHostTool("emboss_effect", src, {3, 3, 0, 30, 128 + 64 * 256 + 32 * 65536}), base));
}

TEST(ToolEffects, MosaicFillsBlocksWithTheirMeanCutAtTheEdges)
{
    TestImage src = RandomImage(8, 5, 1, 7);
    const TestImage out = RunHostTool("mosaic_effect", src, {3, 3, 0, 0});
    // Blocks start at columns 0, 3, 6 and rows 0, 3, so the last column of blocks is 2 wide and
    // the last row 2 tall.
    for (int by = 0; by < 5; by += 3)
        for (int bx = 0; bx < 8; bx += 3) {
            int sum = 0, n = 0;
            for (int y = by; y < std::min(5, by + 3); ++y)
                for (int x = bx; x < std::min(8, bx + 3); ++x) {
                    sum += src.At(x, y)[0];
                    ++n;
                }
            // The mean is over the pixels really in the block, rounded to nearest: the corner
            // block has n = 4, so a sum of 10 gives (10 + 2) / 4 = 3.
            for (int y = by; y < std::min(5, by + 3); ++y)
                for (int x = bx; x < std::min(8, bx + 3); ++x)
                    EXPECT_EQ(out.At(x, y)[0], (sum + n / 2) / n) << x << "," << y;
        }
}

TEST(ToolEffects, ScatterTakesEveryPixelFromWithinTheWindow)
{
    // Every pixel unique: blue and green hold the position.
    TestImage src(40, 30, 3);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            src.At(x, y)[0] = BYTE(x);
            src.At(x, y)[1] = BYTE(y);
            src.At(x, y)[2] = 0;
        }
    const TestImage out = RunHostTool("tornado_drawing", src, {5, 3, 0, 0});
    int moved = 0;
    std::set<int> offsets;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The output pixel names its own source position, which must lie within half the 5x3
            // window: 2 columns and 1 row.
            const int sx = out.At(x, y)[0], sy = out.At(x, y)[1];
            EXPECT_LE(std::abs(sx - x), 2);
            EXPECT_LE(std::abs(sy - y), 1);
            if (sx != x || sy != y)
                ++moved;
            // Near the borders clamping shortens offsets, so just the pixels whose whole window
            // lies inside the image are counted. Since the row offset is -1 to 1, multiplying the
            // column offset by 10 gives each pair its own number.
            if (x >= 2 && x < 38 && y >= 1 && y < 29)
                offsets.insert((sx - x) * 10 + (sy - y));
        }
    // An even spread over 15 offsets would leave about one pixel in 15 in place, so half is a
    // loose bound.
    EXPECT_GT(moved, 40 * 30 / 2);
    EXPECT_EQ(offsets.size(), 15u) << "every offset of the window should occur";
}

TEST(ToolEffects, SharpeningStrengths)
{
    // One brighter pixel on a flat grey field.
    struct Case {
        const char* tool;
        int centre, side, corner;
    };
    // The direct sharpening gives 150 at the centre and 90 beside it, and leaves the diagonal at
    // 100 because it ignores diagonal neighbours. The heavy one gives 190 at the centre and 90 at
    // both.
    const Case cases[] = {{"sharp_filt", 5 * 110 - 400, 5 * 100 - 410, 100},
        {"heavysharp_filt", 9 * 110 - 800, 9 * 100 - 810, 9 * 100 - 810}};
    for (const Case& c : cases) {
        const BYTE grey[3] = {100, 100, 100};
        TestImage src = Flat(5, 5, 1, grey);
        src.At(2, 2)[0] = 110;
        const TestImage out = RunHostTool(c.tool, src, {3, 3, 0, 0});
        EXPECT_EQ(out.At(2, 2)[0], c.centre) << c.tool;
        EXPECT_EQ(out.At(1, 2)[0], c.side) << c.tool;
        EXPECT_EQ(out.At(3, 3)[0], c.corner) << c.tool;
        // Two pixels away from the bright one, so outside either 3x3 neighbourhood.
        EXPECT_EQ(out.At(0, 0)[0], 100) << c.tool;
    }
    // Results are clamped, not wrapped.
    const BYTE dark[3] = {0, 0, 0};
    TestImage src = Flat(3, 3, 1, dark);
    src.At(1, 1)[0] = 200;
    const TestImage out = RunHostTool("heavysharp_filt", src, {3, 3, 0, 0});
    // Unclamped, the centre would be 9 * 200 = 1800 and its neighbour 0 - 200 = -200.
    EXPECT_EQ(out.At(1, 1)[0], 255);
    EXPECT_EQ(out.At(0, 1)[0], 0);
}

TEST(ToolEffects, EdgePreservingMeansKeepAStepThatSmoothingBlurs)
{
    TestImage src(20, 12, 3);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            for (int c = 0; c < 3; ++c)
                src.At(x, y)[c] = BYTE(x < 10 ? 40 : 200);
    // The sides differ by 160, too much for graham to mix them, and next to the step facetted can
    // still pick a quadrant that lies wholly on one side.
    for (const char* tool : {"facetted_effect", "graham_filt"})
        EXPECT_TRUE(RunHostTool(tool, src, {7, 7, 0, 0}).SamePixels(src)) << tool;
    // At column 9 the window holds four columns of 40 and three of 200, so a plain mean gives 109
    // instead of 40.
    EXPECT_FALSE(RunHostTool("smooth_simp", src, {7, 7, 0, 0}).SamePixels(src));
}

TEST(ToolEffects, HandDrawingKeepsDarkLinesInGreyOnWhite)
{
    const BYTE paper[3] = {200, 220, 240};
    TestImage src = Flat(15, 15, 3, paper);
    for (int y = 0; y < 15; ++y)
        for (int c = 0; c < 3; ++c)
            src.At(7, y)[c] = 30;
    const TestImage out = RunHostTool("hand_drawing", src, {7, 7, 0, 0});
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            const BYTE* p = out.At(x, y);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey output";
        }
    // Column 0 is seven columns from the line, beyond the half window of 3, so it must come out as
    // plain paper.
    EXPECT_EQ(out.At(0, 7)[0], 255);
    EXPECT_LT(out.At(7, 7)[0], 100);
}

TEST(ToolEffects, EmbossFollowsTheAngle)
{
    // Brightness rises towards the last column: light at angle 0, dark at 180, flat at 90.
    TestImage src(12, 6, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            src.At(x, y)[0] = BYTE(x * 20);
    const int grey = 128 + 128 * 256 + 128 * 65536;
    const TestImage a0 = RunHostTool("emboss_effect", src, {3, 3, 0, 0, grey});
    const TestImage a180 = RunHostTool("emboss_effect", src, {3, 3, 0, 180, grey});
    const TestImage a90 = RunHostTool("emboss_effect", src, {3, 3, 0, 90, grey});
    // With a half window of 1, the columns on either side differ by 40 and the Sobel weights add
    // up to 4, a slope of 160. Scaled by 256 / 1024 this adds 40 to the base, giving 168; at 180
    // degrees the sign flips and gives 88.
    EXPECT_EQ(a0.At(5, 3)[0], 128 + 40 * 4 * 256 / 1024);
    EXPECT_EQ(a180.At(5, 3)[0], 128 - 40 * 4 * 256 / 1024);
    // At 90 degrees just the vertical slope counts, and the rows are identical.
    EXPECT_EQ(a90.At(5, 3)[0], 128);
}

} // namespace
