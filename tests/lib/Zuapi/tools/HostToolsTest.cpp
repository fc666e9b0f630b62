// What every host tool must do whatever its algorithm: run at its default value string,
// change a structured picture, repeat itself, accept both kinds, any size and any window.
#include "ToolTestImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Runs each tool in 24-bit and 8-bit form through checks that need no knowledge of its algorithm.
// AllCases pairs the names below with 3 and 1 bytes per pixel, and EveryTool turns each pair into
// a table entry and its parsed default values. The tests mostly go through RunHostTool, but call
// the entry's run directly where they must pass one view twice or a malformed view. A tool added
// to the table must be added to this list too, or the table test fails.
const char* const kToolNames[] = {"emboss_effect", "facetted_effect", "graham_filt", "hand_drawing",
    "heavysharp_filt", "maximum_effect", "median_filt", "minimum_effect", "mosaic_effect", "outline_filt",
    "tornado_drawing", "sharp_filt", "smooth_simp"};

TEST(HostToolTable, HoldsTheThirteenToolsOnceEach)
{
    std::set<std::string> names;
    for (int i = 0; i < HostToolCount(); ++i) {
        const HostToolEntry& e = HostToolTable()[i];
        ASSERT_NE(e.run, nullptr) << e.name;
        // A repeated name has to be caught here, because the set comparison after the loop cannot
        // see duplicates.
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
    }
    EXPECT_EQ(names, std::set<std::string>(std::begin(kToolNames), std::end(kToolNames)));
}

bool PaddingUntouched(const TestImage& img)
{
    // Bytes from the end of a row's pixels up to the stride must still hold the 0xCD fill.
    for (int y = 0; y < img.height; ++y)
        for (int i = img.width * img.bpp; i < img.stride; ++i)
            if (img.bytes[size_t(y) * size_t(img.stride) + size_t(i)] != 0xCD)
                return false;
    return true;
}

struct ToolCase {
    const char* name;
    int bpp;
};

class EveryTool : public testing::TestWithParam<ToolCase> {
protected:
    // The name must be in the table, since the lookup's result is dereferenced directly.
    const HostToolEntry& Tool() { return *FindHostTool(GetParam().name); }
    std::vector<int> Defaults() { return ParseValueString(Tool().defaultValues); }
};

TEST_P(EveryTool, DefaultsChangeTheImageTheSameWayEachRun)
{
    TestImage src = CheckerOverGradient(37, 29, GetParam().bpp);
    const TestImage before = src;
    // Starting at -1 makes a return code that is never set count as a failure.
    int rc1 = -1, rc2 = -1;
    TestImage first = RunHostTool(GetParam().name, src, Defaults(), &rc1);
    TestImage second = RunHostTool(GetParam().name, src, Defaults(), &rc2);
    EXPECT_EQ(rc1, 0);
    EXPECT_EQ(rc2, 0);
    EXPECT_TRUE(src.SamePixels(before)) << "the source must stay as it was";
    EXPECT_FALSE(first.SamePixels(src));
    EXPECT_TRUE(first.SamePixels(second));
    EXPECT_TRUE(PaddingUntouched(first)) << "writes past the row";
}

TEST_P(EveryTool, InPlaceRunMatchesSeparateBuffers)
{
    TestImage src = CheckerOverGradient(23, 17, GetParam().bpp);
    // The expected result must be taken first, because the run below overwrites src.
    const TestImage expected = RunHostTool(GetParam().name, src, Defaults());
    ToolImageView view = src.View();
    const std::vector<int> values = Defaults();
    ASSERT_EQ(Tool().run(view, view, values.data(), int(values.size())), 0);
    EXPECT_TRUE(src.SamePixels(expected));
}

TEST_P(EveryTool, TinyImagesAndHugeWindows)
{
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {1, 6}, {6, 1}, {5, 4}};
    for (const Size& s : sizes) {
        TestImage src = RandomImage(s.w, s.h, GetParam().bpp, uint32_t(s.w * 31 + s.h));
        // Besides the defaults: a window far larger than the image, a width beyond any sensible
        // range, and no values at all. Each must still succeed with 0.
        for (const std::vector<int>& values : {Defaults(), std::vector<int>{201, 201, 0, 0},
                 std::vector<int>{99999, 0, 0, 0}, std::vector<int>{}}) {
            int rc = -1;
            const TestImage out = RunHostTool(GetParam().name, src, values, &rc);
            EXPECT_EQ(rc, 0) << s.w << "x" << s.h;
            EXPECT_TRUE(PaddingUntouched(out));
        }
    }
}

TEST_P(EveryTool, RefusesViewsItCannotRead)
{
    TestImage src = CheckerOverGradient(8, 8, GetParam().bpp);
    TestImage dst(8, 8, GetParam().bpp);
    TestImage smaller(7, 8, GetParam().bpp);
    const std::vector<int> values = Defaults();
    auto run = [&](ToolImageView s, ToolImageView d) { return Tool().run(s, d, values.data(), int(values.size())); };

    ToolImageView noBits = src.View();
    noBits.bits = nullptr;
    ToolImageView fourBytes = src.View();
    fourBytes.bytesPerPixel = 4;
    ToolImageView shortRows = src.View();
    // One byte less than a row needs: 23 instead of 24 for the 8-pixel, 3-byte case.
    shortRows.stride = src.width * src.bpp - 1;
    ToolImageView empty = src.View();
    empty.height = 0;

    EXPECT_NE(run(noBits, dst.View()), 0);
    EXPECT_NE(run(fourBytes, dst.View()), 0);
    EXPECT_NE(run(shortRows, dst.View()), 0);
    EXPECT_NE(run(empty, dst.View()), 0);
    EXPECT_NE(run(src.View(), smaller.View()), 0);
    EXPECT_TRUE(PaddingUntouched(dst));
    // This covers the pixels as well as the padding, as dst was never filled after construction.
    for (BYTE b : dst.bytes)
        ASSERT_EQ(b, 0xCD) << "a refused run must not write";
}

std::vector<ToolCase> AllCases()
{
    std::vector<ToolCase> cases;
    for (const char* n : kToolNames)
        for (int bpp : {3, 1})
            cases.push_back({n, bpp});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tools, EveryTool, testing::ValuesIn(AllCases()),
    [](const testing::TestParamInfo<ToolCase>& info) {
        // The suffix keeps the two cases of one tool apart, for example median_filt_24 and
        // median_filt_8.
        return std::string(info.param.name) + (info.param.bpp == 3 ? "_24" : "_8");
    });

} // namespace
