/*
 * Loads folders of fixture modules into a tool list and checks their order, the report on faulty
 * modules, the lookups and the calls into a module. The order of loading decides the index of a
 * tool, so a failing module must leave no gap. Rendering is checked from both ends: LastCall()
 * asks the module what it received, and the destination frame shows what was made of it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TransitionsSupport.h"
#include "fixtures/FixtureCall.h"
#include "transitions/TransitionToolList.h"

namespace {
std::vector<CString> Names(const CTransitionToolList& list)
{
    std::vector<CString> names;
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetTransitionTool(i)->GetName());
    return names;
}

const FixtureCall* LastCall(const CTransitionTool* tool)
{
    // Looks the function up in the tool's own module, so the answer concerns that module's calls.
    // A module that does not export it gives null.
    auto fn = reinterpret_cast<FixtureLastCallFn>(GetProcAddress(tool->GetModule(), "FixtureLastCall"));
    return fn ? fn() : nullptr;
}
}

TEST(TransitionToolList, ModulesLoadInByteOrderOfTheirPaths)
{
    std::vector<CString> paths;
    CTransitionToolList::FindTransitionModuleFiles(paths, FixtureFolder("order"));
    const CString folder = FixtureFolder("order") + "/";
    // Upper case sorts before lower case by byte value: 'B' is 0x42 and 'a' is 0x61. An order that
    // ignores case would put a.frt first.
    EXPECT_EQ(paths, (std::vector<CString>{folder + "B.frt", folder + "a.frt", folder + "b.frt"}));

    CTransitionToolList list;
    list.LoadTransitionModules(FixtureFolder("order"));
    EXPECT_EQ(Names(list), (std::vector<CString>{"Big bee", "Ay", "Bee"}));
    EXPECT_TRUE(list.GetLoadReport().empty());
    EXPECT_EQ(list.FormatLoadReport(), "");

    // A folder that does not exist counts as one without modules and adds nothing to the report.
    CTransitionToolList none;
    none.LoadTransitionModules(FixtureFolder("missing"));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_TRUE(none.GetLoadReport().empty());
}

TEST(TransitionToolList, EveryFailingModuleIsReportedAndShiftsNoIndex)
{
    CTransitionToolList list;
    list.LoadTransitionModules(FixtureFolder("faulty"));
    // "Silent" is in this list although the report names its module too: a tool that cannot render
    // keeps its place, whereas the other four reported modules add no tool.
    EXPECT_EQ(Names(list), (std::vector<CString>{"Fixture", "Silent", "Upper"}));

    const CString folder = FixtureFolder("faulty") + "/";
    const auto& report = list.GetLoadReport();
    ASSERT_EQ(report.size(), 5u) << list.FormatLoadReport();
    EXPECT_EQ(report[0].path, folder + "b.frt");
    EXPECT_EQ(report[0].reason, "declares \"FIXTURE\", the name of an earlier tool (\"Fixture\")");
    EXPECT_EQ(report[1].path, folder + "c.frt");
    // Searching from position 0 backwards tests for a prefix. The text in the parentheses is left
    // unchecked.
    EXPECT_EQ(report[1].reason.rfind("does not load (", 0), 0u) << report[1].reason;
    EXPECT_EQ(report[2].path, folder + "d.frt");
    EXPECT_EQ(report[2].reason, "has no \"GetParams\"");
    EXPECT_EQ(report[3].path, folder + "e.frt");
    EXPECT_EQ(report[3].reason, "declares no name");
    EXPECT_EQ(report[4].path, folder + "f.frt");
    EXPECT_EQ(report[4].reason, "has no \"Execute\": \"Silent\" renders nothing");
    EXPECT_NE(list.FormatLoadReport().find(folder + "d.frt: has no \"GetParams\"\n"), CString::npos);
}

TEST(TransitionToolList, LookupsByNameAndIndex)
{
    CTransitionToolList list;
    list.LoadTransitionModules(FixtureFolder("order"));
    EXPECT_EQ(list.FindTransitionTool("big BEE"), list.GetTransitionTool(0));
    EXPECT_EQ(list.FindTransitionTool("ay"), list.GetTransitionTool(1));
    EXPECT_EQ(list.FindTransitionTool("Cee"), nullptr);
    EXPECT_EQ(list.GetTransitionTool(-1), nullptr);
    // One past the last tool, since the folder holds three.
    EXPECT_EQ(list.GetTransitionTool(3), nullptr);

    // The free functions search the installed list, so they find nothing until one is set, even
    // though a loaded list exists.
    EXPECT_EQ(FindTransitionTool("Ay"), nullptr) << "nothing installed";
    SetTransitionToolList(&list);
    EXPECT_EQ(FindTransitionTool("Ay"), list.GetTransitionTool(1));
    EXPECT_EQ(GetTransitionTool(2), list.GetTransitionTool(2));
    // The installed list is a local of this test and must be withdrawn before it goes out of
    // scope.
    SetTransitionToolList(nullptr);
    EXPECT_EQ(CTransitionToolList().FindTransitionTool("Ay"), nullptr);
}

TEST(TransitionToolList, ModuleToolTakesItsRecordFromTheModule)
{
    CTransitionToolList list;
    list.LoadTransitionModules(FixtureFolder("faulty"));
    const CTransitionTool* tool = list.GetTransitionTool(0);
    EXPECT_EQ(tool->m_params.m_strToolName, "Fixture");
    EXPECT_EQ(tool->m_params.m_nAngle, 90);
    EXPECT_EQ(tool->m_params.m_bBorderSupported, 1);
    // Nothing has been rendered yet, so the working record still equals the defaults.
    EXPECT_TRUE(tool->m_defaults == tool->m_params);
}

TEST(TransitionToolList, ModuleExecuteGetsTheFramesTheBlockAndAMask)
{
    CTransitionToolList list;
    list.LoadTransitionModules(FixtureFolder("faulty"));
    CTransitionTool* tool = list.FindTransitionTool("Fixture");
    ASSERT_NE(tool, nullptr);
    CImage a(CSize(10, 3)), b(CSize(10, 3)), dst(CSize(10, 3));
    FillPattern(a, 1);
    FillPattern(b, 2);

    // Starts from the tool's defaults because they carry the border support and the name that the
    // checks below expect.
    CTransitionParameters params = tool->m_defaults;
    params.m_bReverse = 1;
    params.m_nAngle = 270;
    params.m_nBorderSize = 1;
    params.m_bColorBorder = 1;
    params.m_crBorder = LONG(RGB(9, 8, 7));
    // Step 5 of 11 is half-way, 5 / 10, which gives the progress of 5000.
    tool->RenderStep(&a, &b, 11, 5, params, &dst);
    const FixtureCall* call = LastCall(tool);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->width, 10);
    EXPECT_EQ(call->height, 3);
    EXPECT_EQ(call->progress, 5000);
    // Pointer equality shows that the module works on the pixels of the frames themselves, not on
    // copies.
    EXPECT_EQ(call->a, b.GetBits()) << "reversed: B first";
    EXPECT_EQ(call->b, a.GetBits());
    EXPECT_TRUE(call->hadMask);
    EXPECT_EQ(call->block.size, 240);
    EXPECT_EQ(call->block[TransitionParamBlock::kAngle], 270);
    EXPECT_STREQ(call->block.name, "Fixture");
    // The edge the module marked (column 5) carries the border colour.
    for (int y = 0; y < 3; ++y) {
        // Column 5 starts at byte 15, three bytes per pixel in the order blue, green, red. A
        // border size of 1 colours the marked column and none of its neighbours.
        const BYTE* p = dst.GetRow(y) + 15;
        EXPECT_EQ(p[0], 7);
        EXPECT_EQ(p[2], 9);
    }
    // The 15 bytes are columns 0 to 4. With the frames reversed, A is the second picture.
    EXPECT_EQ(std::memcmp(dst.GetRow(1), a.GetRow(1), 15), 0) << "left of the edge: the second picture handed over";

    // Without border or smoothing support no mask is passed.
    params.m_bBorderSupported = 0;
    tool->RenderStep(&a, &b, 11, 5, params, &dst);
    // The pointer from the first call is used again, so this relies on the module updating the
    // same record in place.
    EXPECT_FALSE(call->hadMask);
}

TEST(TransitionToolList, ModuleWithoutExecuteLeavesTheDestination)
{
    CTransitionToolList list;
    list.LoadTransitionModules(FixtureFolder("faulty"));
    CTransitionTool* tool = list.FindTransitionTool("Silent");
    ASSERT_NE(tool, nullptr);
    CImage a(CSize(4, 2)), b(CSize(4, 2)), dst(CSize(4, 2));
    FillPattern(a, 1);
    FillPattern(b, 2);
    FillPattern(dst, 3);
    const auto before = Bytes(dst);
    // The call must return normally: a tool without "Execute" is no error when rendering.
    tool->RenderStep(&a, &b, 2, 1, tool->m_defaults, &dst);
    EXPECT_EQ(Bytes(dst), before);
}
