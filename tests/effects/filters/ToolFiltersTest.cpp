/*
 * Checks how filters that run on host tools turn their parameters into a value string, and what
 * happens to the picture when the tool runs, fails or cannot be found. The value tests call the
 * entry's build function directly and need only an installed catalogue. The ToolFilters tests go
 * through Process with a site and a registered capture tool, which stores the parameters it
 * receives in the fixture's Capture. An empty capture therefore means that no parameter reached
 * the tool.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FiltersTestSupport.h"
#include "effects/ToolHostBridge.h"
#include "effects/ToolHostSite.h"
#include "effects/filters/Filter.h"
#include "lib/Zuapi/ZuapiTool.h"

namespace {

// Sets parameter i to run from values[i].first to values[i].second; parameters past the end of the
// list keep what the constructor gave them. The list must not be longer than the entry's
// parameters.
CFilter Make(int index, std::vector<std::pair<int, int>> values = {})
{
    CFilter f(index);
    for (size_t i = 0; i < values.size(); ++i) {
        f.m_values.m_params[i]->m_nStart = values[i].first;
        f.m_values.m_params[i]->m_nEnd = values[i].second;
    }
    return f;
}

CString ValueString(const CFilter& f, int t)
{
    // The time goes to the build function as it is, without the curve mapping that Process applies
    // first.
    return f.GetTool()->m_def.m_pfnBuild(f.m_values, t);
}

TEST(ToolFilterValues, WindowSharpeningAndNotePaperStrings)
{
    InstalledCatalogue catalogue;
    // A window value v from 1 to 100 becomes the odd size 2 * v + 1, so 3 gives 7 and 10 gives 21.
    // Halfway through, the run 1 to 100 yields 51 and the run 100 to 2 yields 52, hence 103 and
    // 105.
    const struct {
        int index;
        std::vector<std::pair<int, int>> values;
        int t;
        const char* expected;
    } cases[] = {
        {13, {{3, 3}, {10, 10}}, 0, "7,21,0,0"},  // Mosaic X 3, Y 10
        {6, {}, 0, "15,15,0,0"},                  // Faceted defaults
        {18, {}, 10000, "3,3,0,0"},               // Smooth defaults
        {7, {{1, 100}, {100, 2}}, 5000, "103,105,0,0"},
        {11, {{1000, 1000}, {-7, -7}}, 0, "201,3,0,0"},  // stored values beyond 1..100
        {9, {}, 0, "3,3,0,0"},
        {17, {}, 7000, "3,3,0,0"},
        {14, {}, 0, "16,7,15"},  // note paper defaults
        {14, {{1, 1}, {1, 1}, {1, 1}}, 0, "2,0,0"},
        {14, {{100, 100}, {100, 100}, {100, 100}}, 0, "32,16,32"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueString(Make(c.index, c.values), c.t), c.expected) << c.index;
    // Every window entry builds the same way.
    for (int index : {6, 7, 8, 10, 11, 12, 13, 15, 16, 18})
        EXPECT_EQ(ValueString(Make(index, {{4, 4}, {2, 2}}), 0), "9,5,0,0") << index;
}

TEST(ToolFilterValues, EmbossAngleAndColour)
{
    InstalledCatalogue catalogue;
    CFilter f(5);
    EXPECT_EQ(ValueString(f, 0), "3,3,0,0,{128,128,128}");
    f.m_values.m_nAngleEnd = 90;
    EXPECT_EQ(ValueString(f, 5000), "3,3,0,45,{128,128,128}");
    f.m_values.m_crStart = RGB(0, 0, 0);
    f.m_values.m_crEnd = RGB(255, 100, 10);
    EXPECT_EQ(ValueString(f, 5000), "3,3,0,45,{128,50,5}");
    EXPECT_EQ(ValueString(f, 10000), "3,3,0,90,{255,100,10}");

    // A negative angle is written as it is; the tool's "%d" reads digits only and gets 0.
    f.m_values.m_nAngleStart = f.m_values.m_nAngleEnd = -30;
    const CString values = ValueString(f, 0);
    EXPECT_EQ(values, "3,3,0,-30,{0,0,0}");
    const char* tpl = f.m_values.m_strTemplate.c_str();
    const char* val = values.c_str();
    CString item, value;
    // Each call moves tpl and val on by one item, so after four calls item and value hold the
    // angle. Both pointers look into strings that must stay alive and unchanged meanwhile.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(NextToolValue(tpl, val, item, value));
    BYTE out[QV_VALUE_SIZE];
    ASSERT_TRUE(ParseToolValue(item, value, out));
    int32_t angle;
    std::memcpy(&angle, out, 4);
    EXPECT_EQ(angle, 0);
}

// Records the values a tool gets; optionally changes the image and then fails.
struct Capture {
    // Indexed by parameter number; stays empty until the tool is given its first parameter.
    std::vector<int32_t> values;
    int result = 0;
};

class CCaptureTool : public CZuTool {
public:
    explicit CCaptureTool(Capture* c) : m_c(c) {}
    int Execute(int, int) override
    {
        // Overwriting one row is enough to show up in the picture comparison if the buffer were
        // copied back despite the failure.
        if (m_c->result && m_pImage) std::memset(m_pImage->m_pBits, 7, size_t(m_pImage->m_nRowBytes));
        return m_c->result;
    }

protected:
    int SetOwnParameter(int number, int, const void* value) override
    {
        // Growing by number lets parameters arrive in any order; a number that is skipped reads 0.
        if (int(m_c->values.size()) <= number) m_c->values.resize(size_t(number) + 1);
        std::memcpy(&m_c->values[size_t(number)], value, 4);
        return 0;
    }

private:
    // Borrowed from the fixture, which must outlive every tool made from it.
    Capture* m_c;
};

CZuTool* MakeCapture(void* context) { return new CCaptureTool(static_cast<Capture*>(context)); }

// Member order matters here: site comes before catalogue, which takes its address, so the
// catalogue is also destroyed first. The descriptors live in the fixture because the site setup is
// handed pointers to them.
class ToolFilters : public ::testing::Test {
protected:
    ToolFilters() : catalogue(&site)
    {
        ToolSitePointers p{&site, {}};
        for (int i = 0; i < 9; ++i) p.descriptors[i] = &desc[i];
        InitToolSite(p);
    }
    void SetUp() override { ASSERT_EQ(QvRegisterHostTool("filters_capture", MakeCapture, &capture), 0); }
    void TearDown() override
    {
        QvUnregisterHostTool("filters_capture");
        // The tool is unregistered first, then the count must be back at the number taken before
        // the constructor body set up the site.
        EXPECT_EQ(WA::LiveCount(), live);
    }
    static void Run(const CFilter& f, CImage* image, int t = 0) { f.Process(nullptr, &f.m_values, t, image); }

    ToolHostSite site{};
    ToolCallbackDesc desc[9]{};
    InstalledCatalogue catalogue;
    Capture capture;
    int live = WA::LiveCount();
};

TEST_F(ToolFilters, TheHostsSmoothToolChangesAPicture)
{
    // The white dot must darken and its neighbour brighten, while the corner, four pixels away,
    // lies outside the default 3 x 3 window and stays black.
    auto image = MakeImage(9, 9, 0, 0, 0);
    SetPixel(*image, 4, 4, 255, 255, 255);
    Run(Make(18), image.get());
    EXPECT_LT(PixelAt(*image, 4, 4)[0], 255);
    EXPECT_GT(PixelAt(*image, 3, 4)[0], 0);
    EXPECT_EQ(PixelAt(*image, 0, 0), (std::vector<int>{0, 0, 0}));
}

TEST_F(ToolFilters, RunsTheValuesToolAtTheCurveMappedTime)
{
    // The record's tool and template are used; X runs 1..99 and knee X 0 maps t 0 to 5000.
    CFilter f = Make(13, {{1, 99}, {2, 2}});
    f.m_values.m_strTool = "filters_capture";
    f.m_values.m_strTemplate = "%d,%d";
    f.m_values.m_nKneeX = 0;
    auto image = MakeImage(4, 4, 1, 2, 3);
    Run(f, image.get(), 0);
    // X is 50 at the mapped time 5000, giving 101, and Y 2 gives 5. The template has two items, so
    // only the first two of the four built values arrive.
    EXPECT_EQ(capture.values, (std::vector<int32_t>{101, 5}));
}

TEST_F(ToolFilters, FailingOrMissingToolsLeaveThePicture)
{
    auto image = MakeImage(4, 3, 1, 2, 3);
    const Bytes before = PixelBytes(*image);
    CFilter f = Make(13);
    f.m_values.m_strTool = "filters_capture";
    capture.result = QVERR_BAD_VALUE;  // the tool scribbles on its buffer, then fails
    Run(f, image.get());
    // Shows that the tool was really reached, so the unchanged picture below comes from how its
    // failure is handled.
    EXPECT_FALSE(capture.values.empty());
    EXPECT_EQ(PixelBytes(*image), before);

    f.m_values.m_strTool = "no_such_tool";
    Run(f, image.get());
    EXPECT_EQ(PixelBytes(*image), before);

    // No site: nothing runs.
    catalogue->SetSite(nullptr);
    Run(Make(18), image.get());
    EXPECT_EQ(PixelBytes(*image), before);
}

TEST_F(ToolFilters, AFilterNamingTheHostsPasteToolLeavesThePicture)
{
    // Its numbers would be taken for the buffers the paste tool reads and writes.
    auto image = MakeImage(4, 3, 1, 2, 3);
    const Bytes before = PixelBytes(*image);
    for (const char* tpl : {"%d,%d,%d,%d", "%p,%p", "%r"}) {
        CFilter f = Make(13, {{0x41414141, 0x41414141}, {0x7FFFFFF0, 0x7FFFFFF0}});
        f.m_values.m_strTool = "#Insert_Tool";
        f.m_values.m_strTemplate = tpl;
        Run(f, image.get());
        EXPECT_EQ(PixelBytes(*image), before) << tpl;
    }
}

TEST_F(ToolFilters, ValuesThatDoNotFitTheEntryRunNoTool)
{
    CFilter f = Make(13);
    f.m_values.m_strTool = "filters_capture";
    f.m_values.m_params.pop_back();
    auto image = MakeImage(2, 2, 0, 0, 0);
    Run(f, image.get());
    // The same mismatched values go straight to the catalogue entry as well, so both ways in are
    // covered.
    catalogue->GetAt(13)->Process(nullptr, &f.m_values, 0, image.get());
    EXPECT_TRUE(capture.values.empty());
}

}
