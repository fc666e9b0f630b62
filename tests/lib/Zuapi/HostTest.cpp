/*
 * Runs the image tools through the host's handle interface: create by name, set parameters,
 * execute, delete. Most tests build a pattern, let a tool change it in place and compare the bytes
 * with an untouched or differently made copy. The others check refused input, the parameter types,
 * pasting through a mask and how errors are recorded. Images and fragments belong to the test that
 * made them, and two tests compare WA::LiveCount before and after to find buffers left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/Zuapi/HostTestSupport.h"
#include "lib/Zuapi/ZuapiTool.h"
#include "lib/Zuapi/tools/HostTool.h"

namespace {

// Returns a separate image with the same pixels, which the caller releases with ReleaseWA.
WA* Clone(const WA* src)
{
    WA* wa = new WA(src->m_nKind, src->m_nWidth, src->m_nHeight, nullptr);
    WA::Copy(wa, WAPOINT{0, 0}, src, WAPOINT{0, 0}, src->m_nWidth, src->m_nHeight, 0);
    return wa;
}

// Sets the image and the default values, executes in place; returns the result.
int RunInPlace(TestSite& s, const HostToolEntry& e, WA* image, FRAGMENT* fragment)
{
    QVTOOL tool = QvCreateTool(&s.site, e.name);
    if (!tool) return -1;
    // Parameters are passed by address, so for an image this is the address of the pointer. The
    // first non-zero result skips the remaining steps, but the tool is deleted either way.
    int r = QvSetParameter(&s.site, tool, TP_IMAGE, 0, &image);
    if (!r) r = QvSetParameter(&s.site, tool, TP_FRAGMENT, 0, &fragment);
    if (!r) r = QvToolExecute(&s.site, tool, 1, 2);
    QvDeleteTool(&s.site, tool);
    return r;
}

TEST(Host, EveryToolChangesAPatternTheSameWayTwiceAndLeavesNoBuffer)
{
    TestSite s;
    // Taken before any image exists here, so the same number at the end means that tools and test
    // released everything they made.
    const int live = WA::LiveCount();
    // Adding or removing a built-in tool means changing this number.
    ASSERT_EQ(HostToolCount(), 13);
    for (int i = 0; i < HostToolCount(); ++i) {
        const HostToolEntry& e = HostToolTable()[i];
        for (int kind : {WA_KIND_RGB, WA_KIND_GREY}) {
            SCOPED_TRACE(std::string(e.name) + (kind == WA_KIND_RGB ? " rgb" : " grey"));
            QVTOOL tool = QvCreateTool(&s.site, e.name);
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(QvGetCapsFlags(&s.site, tool, WAKindIndex(kind)) & QV_CAPS_RUN_MASK, QV_RUN_IN_PLACE);
            EXPECT_EQ(QvGetCapsFlags(&s.site, tool, WAKindIndex(WA_KIND_256COLORS)), QV_RUN_UNSUPPORTED);
            QvDeleteTool(&s.site, tool);

            WA* original = MakePattern(kind, 61, 47);
            // Two clones, each run with a newly created tool, so state carried from one run into
            // the next would show as a difference. The original stays untouched to prove that the
            // tool did something.
            WA* first = Clone(original);
            WA* second = Clone(original);
            EXPECT_EQ(RunInPlace(s, e, first, nullptr), 0);
            EXPECT_EQ(RunInPlace(s, e, second, nullptr), 0);
            EXPECT_FALSE(SamePixels(first, original));
            EXPECT_TRUE(SamePixels(first, second));
            ReleaseWA(original);
            ReleaseWA(first);
            ReleaseWA(second);
        }
    }
    EXPECT_EQ(WA::LiveCount(), live);
}

// A whole image run in place ends as it does through a fragment that selects every pixel,
// its row padding as it was; the sizes change from run to run, so a kept result buffer is
// reused and grown.
TEST(Host, WholeImagesEndAsThroughAFragmentOfEveryPixel)
{
    TestSite s;
    const int live = WA::LiveCount();
    struct Size {
        int kind, width, height;
    };
    // The pixel bytes go 3840, 8601, 120, 1920, 549, 20160, so a buffer kept between runs meets
    // both smaller and larger images.
    const Size sizes[] = {{WA_KIND_RGB, 64, 20}, {WA_KIND_RGB, 61, 47}, {WA_KIND_RGB, 8, 5},
                          {WA_KIND_GREY, 64, 30}, {WA_KIND_GREY, 61, 9}, {WA_KIND_RGB, 96, 70}};
    for (int i = 0; i < HostToolCount(); ++i) {
        const HostToolEntry& e = HostToolTable()[i];
        for (const Size& z : sizes) {
            SCOPED_TRACE(std::string(e.name) + " " + std::to_string(z.width) + "x" + std::to_string(z.height));
            WA* whole = MakePattern(z.kind, z.width, z.height);
            const size_t rowBytes = size_t(whole->m_nRowBytes);
            const size_t used = size_t(z.width) * size_t(z.kind == WA_KIND_RGB ? 3 : 1);
            // Marks the bytes after the last pixel of each row. An RGB row of 61 pixels uses 183
            // bytes and the rest becomes 0xA5; a row without padding gets a memset of length 0.
            for (int y = 0; y < z.height; ++y) std::memset(whole->m_pBits + y * rowBytes + used, 0xA5, rowBytes - used);
            // Built after the padding is marked, so both images start from the same bytes.
            WA* selected = new WA(z.kind, z.width, z.height, nullptr, whole->m_pBits);
            const FRGRECT all{0, 0, z.width, z.height};
            FRAGMENT* every = CreateRectFrg(&all, 0);
            EXPECT_EQ(RunInPlace(s, e, selected, every), 0);
            EXPECT_EQ(RunInPlace(s, e, whole, nullptr), 0);
            // The comparison includes the padding, so a run that disturbed the 0xA5 bytes in one
            // image only fails here.
            EXPECT_TRUE(SamePixels(whole, selected));
            DeleteFragment(every);
            ReleaseWA(whole);
            ReleaseWA(selected);
        }
    }
    EXPECT_EQ(WA::LiveCount(), live);
}

TEST(Host, AToolChangesOnlyWhatItsFragmentSelects)
{
    TestSite s;
    // Looked up by name, so the test does not depend on the order of the table.
    const HostToolEntry* smooth = nullptr;
    for (int i = 0; i < HostToolCount(); ++i)
        if (std::string(HostToolTable()[i].name) == "smooth_simp") smooth = &HostToolTable()[i];
    ASSERT_NE(smooth, nullptr);
    WA* original = MakePattern(WA_KIND_RGB, 40, 40);
    WA* image = Clone(original);
    // Left, top, width, height: columns and rows 8 to 23 are selected.
    const FRGRECT r{8, 8, 16, 16};
    FRAGMENT* inside = CreateRectFrg(&r, 0);
    ASSERT_EQ(RunInPlace(s, *smooth, image, inside), 0);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool same = std::memcmp(image->m_pBits + y * image->m_nRowBytes + 3 * x,
                                          original->m_pBits + y * original->m_nRowBytes + 3 * x, 3) == 0;
            (FrgContains(inside, x, y) ? changedInside : changedOutside) += same ? 0 : 1;
        }
    // Without this check a tool that did nothing would pass.
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);
    DeleteFragment(inside);
    ReleaseWA(original);
    ReleaseWA(image);
}

TEST(Host, ToolsRefuseWhatTheyCannotUse)
{
    TestSite s;
    const HostToolEntry& e = HostToolTable()[0];
    WA* palette = new WA(WA_KIND_256COLORS, 8, 8, nullptr);
    EXPECT_EQ(RunInPlace(s, e, palette, nullptr), QVERR_BAD_KIND);
    EXPECT_EQ(RunInPlace(s, e, nullptr, nullptr), QVERR_NO_IMAGE);
    ReleaseWA(palette);

    QVTOOL tool = QvCreateTool(&s.site, e.name);
    int v = 5;
    // Three refusals on a live handle: an unknown parameter number, a mode that is not accepted
    // and a null value pointer.
    EXPECT_EQ(QvSetParameter(&s.site, tool, 99, 0, &v), QVERR_BAD_PARAMETER);
    EXPECT_EQ(QvSetParameter(&s.site, tool, TP_MODE, 0, &v), QVERR_BAD_VALUE);
    EXPECT_EQ(QvSetParameter(&s.site, tool, 0, 0, nullptr), QVERR_BAD_VALUE);
    QvDeleteTool(&s.site, tool);
    EXPECT_EQ(QvSetParameter(&s.site, tool, 0, 0, &v), QVERR_BAD_HANDLE) << "a deleted tool";
}

TEST(Host, OwnParametersReadOnlyTheirDeclaredType)
{
    TestSite s;
    QVTOOL tool = QvCreateTool(&s.site, "emboss_effect");
    ASSERT_NE(tool, nullptr);
    BYTE value[QV_VALUE_SIZE];
    // Only the first four bytes get the colour. A tool that read more than its declared int would
    // pick up 0xEE bytes.
    std::memset(value, 0xEE, sizeof value);
    const int32_t colour = 0x204080;
    std::memcpy(value, &colour, 4);
    EXPECT_EQ(QvSetParameter(&s.site, tool, 4, 0, value), 0);
    // The second element stays 0 only if exactly one int is written back.
    int32_t back[2] = {0, 0};
    EXPECT_EQ(QvGetParameter(&s.site, tool, 4, 0, back), 0);
    EXPECT_EQ(back[0], colour);
    EXPECT_EQ(back[1], 0) << "nothing beyond the declared int is written";
    EXPECT_EQ(QvGetParamDimension(&s.site, tool, 4), 1);
    EXPECT_EQ(QvGetParamDimension(&s.site, tool, 5), 0);
    QvDeleteTool(&s.site, tool);
}

TEST(Host, InsertToolPastesThroughTheMaskAtTheFragment)
{
    TestSite s;
    WA* dst = new WA(WA_KIND_GREY, 8, 8, nullptr);
    WA* src = new WA(WA_KIND_GREY, 3, 2, nullptr);
    WA* mask = new WA(WA_KIND_GREY, 3, 2, nullptr);
    std::memset(src->m_pBits, 200, size_t(src->m_nRowBytes) * 2);
    // A mask value of 1 pastes the full 200 just as 255 would, so the mask selects pixels and does
    // not blend them.
    mask->m_pBits[0] = 1;                        // (0, 0)
    mask->m_pBits[mask->m_nRowBytes + 2] = 255;  // (2, 1)
    // The paste starts at (6, 4): mask pixel (0, 0) lands on (6, 4), and (2, 1) on (8, 5), past
    // the last column 7.
    const FRGRECT at{6, 4, 3, 2};
    FRAGMENT* place = CreateRectFrg(&at, 0);

    QVTOOL tool = QvCreateTool(&s.site, "#Insert_Tool");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(QvSetParameter(&s.site, tool, TP_IMAGE, 0, &dst), 0);
    EXPECT_EQ(QvSetParameter(&s.site, tool, TP_FRAGMENT, 0, &place), 0);
    EXPECT_EQ(QvSetParameter(&s.site, tool, 0, 0, &src), 0);
    EXPECT_EQ(QvSetParameter(&s.site, tool, 1, 0, &mask), 0);
    EXPECT_EQ(QvToolExecute(&s.site, tool, 1, 2), 0);
    QvDeleteTool(&s.site, tool);

    int set = 0;
    // Counts over the whole image, so a pixel that was wrapped into another row instead of clipped
    // is noticed too.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (dst->m_pBits[y * dst->m_nRowBytes + x]) ++set;
    EXPECT_EQ(set, 1) << "(8, 5) lies outside the image";
    EXPECT_EQ(dst->m_pBits[4 * dst->m_nRowBytes + 6], 200);
    // Back to the test's own reference: deleting the tool gave up any that it held on the source.
    EXPECT_EQ(src->m_nRefs, 1);
    DeleteFragment(place);
    ReleaseWA(dst);
    ReleaseWA(src);
    ReleaseWA(mask);
}

// Fails with a number of its own, so the test can tell this error from the host's codes.
class CFailingTool : public CZuTool {
public:
    int Execute(int, int) override { return 4321; }
};
CZuTool* MakeFailing(void*) { return new CFailingTool; }

TEST(Host, FrozenErrorsDoNotReplaceTheRecordedOne)
{
    TestSite s;
    ASSERT_EQ(QvRegisterHostTool("test_failing", MakeFailing, nullptr), 0);
    EXPECT_EQ(QvRegisterHostTool("test_failing", MakeFailing, nullptr), QVERR_NAME_TAKEN);
    // The low 16 bits are non-zero for a registered name and zero for an unknown one.
    EXPECT_NE(QvGetRegToolIDNumber(&s.site, "test_failing") & 0xFFFF, 0);
    EXPECT_EQ(QvGetRegToolIDNumber(&s.site, "no_such_tool") & 0xFFFF, 0);
    EXPECT_EQ(QvCreateTool(&s.site, "no_such_tool"), nullptr);

    QVTOOL tool = QvCreateTool(&s.site, "test_failing");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(QvToolExecute(&s.site, tool, 1, 2), 4321);
    // Freezing nests: after two freezes the first unfreeze changes nothing yet. Calls still return
    // their own error meanwhile; only the recorded one stays at 4321.
    QvFreezeError(&s.site);
    QvFreezeError(&s.site);
    int v = 0;
    EXPECT_EQ(QvSetParameter(&s.site, tool, 7, 0, &v), QVERR_BAD_PARAMETER);
    QvUnfreezeError(&s.site);
    EXPECT_EQ(QvSetParameter(&s.site, tool, 7, 0, &v), QVERR_BAD_PARAMETER);
    QvUnfreezeError(&s.site);
    EXPECT_EQ(QvGetRecordedError(&s.site, nullptr, 0), 4321);
    // With both freezes undone, the next error replaces the recorded one.
    EXPECT_EQ(QvSetParameter(&s.site, tool, 7, 0, &v), QVERR_BAD_PARAMETER);
    EXPECT_EQ(QvGetRecordedError(&s.site, nullptr, 0), QVERR_BAD_PARAMETER);

    QvSetErrorString(&s.site, 0, "Insert fragment");
    // Room for seven characters and the terminator, so the text is cut after "Insert ".
    char text[8];
    QvGetRecordedError(&s.site, text, sizeof text);
    EXPECT_STREQ(text, "Insert ");
    QvDeleteTool(&s.site, tool);
    // Registration takes no site and so outlives this one; left in place, a repeated run in the
    // same process would get QVERR_NAME_TAKEN.
    EXPECT_EQ(QvUnregisterHostTool("test_failing"), 0);
    EXPECT_EQ(QvCreateTool(&s.site, "test_failing"), nullptr);
}

} // namespace
