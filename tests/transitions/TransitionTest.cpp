/*
 * Checks that a transition finds its tool by name in the installed list, renders through it and
 * survives an archive round trip. The fixture installs a list of three recording tools before each
 * test and takes it out afterwards. A transition built from an index starts with the tool's
 * current working record, while later lookups go by the name held in its parameters.
 */
#include <gtest/gtest.h>

#include "TransitionsSupport.h"
#include "support/ArchiveBytes.h"
#include "transitions/Transition.h"
#include "transitions/TransitionToolList.h"

namespace {
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The third name differs from the first in case alone, so a search that ignores case has
        // two candidates.
        for (const char* name : {"Wipe", "Iris round", "WIPE"}) {
            auto tool = std::make_unique<CRecordingTool>(name);
            tool->m_params.m_strToolName = name;
            // The list takes ownership in the next line; these plain pointers stay usable as long
            // as the list lives.
            tools.push_back(tool.get());
            list.Add(std::move(tool));
        }
        SetTransitionToolList(&list);
        FillPattern(a, 1);
        FillPattern(b, 2);
        FillPattern(dst, 3);
    }
    // The installed pointer must be cleared before the fixture's list is destroyed, or it would
    // point to a dead object.
    void TearDown() override { SetTransitionToolList(nullptr); }

    CTransitionToolList list;
    std::vector<CRecordingTool*> tools;
    CImage a{CSize(6, 4)}, b{CSize(6, 4)}, dst{CSize(6, 4)};
};
}

TEST_F(TransitionTest, FindsItsToolByNameWithoutRegardToCase)
{
    CTransition t;
    t.m_params.m_strToolName = "wipe";
    EXPECT_EQ(t.GetTool(), tools[0]) << "the first of two tools of that name";
    // Step 9 of 10 is the last one, hence the progress of 10000 below.
    t.Render(&a, &b, 10, 9, t.m_params, &dst);
    EXPECT_EQ(tools[0]->calls, 1);
    EXPECT_EQ(tools[2]->calls, 0);
    EXPECT_EQ(tools[0]->lastProgress, 10000);
}

TEST_F(TransitionTest, MissingToolLeavesTheDestination)
{
    CTransition t;
    t.m_params.m_strToolName = "Funnel";
    const auto before = Bytes(dst);
    t.Render(&a, &b, 10, 3, t.m_params, &dst);
    EXPECT_EQ(Bytes(dst), before);
    SetTransitionToolList(nullptr);
    t.m_params.m_strToolName = "Wipe";
    t.Render(&a, &b, 10, 3, t.m_params, &dst);
    EXPECT_EQ(Bytes(dst), before) << "no tool list at all";
}

TEST_F(TransitionTest, StartsFromTheToolsMostRecentRecord)
{
    const CTransition before(1);
    EXPECT_EQ(before.m_nToolIndex, 1);
    EXPECT_EQ(before.GetToolName(), "Iris round");
    EXPECT_EQ(before.m_params.m_nAngle, 0);

    CTransitionParameters rendered = before.m_params;
    rendered.m_nAngle = 90;
    // Rendering stores the given parameters in the tool as its working record, and the next
    // transition made for index 1 copies its angle of 90 from there.
    tools[1]->RenderStep(&a, &b, 5, 2, rendered, &dst);
    EXPECT_EQ(CTransition(1).m_params.m_nAngle, 90);

    // Only indices 0 to 2 exist. The index is kept as given, but the parameters stay at their
    // defaults, and their empty name matches no tool.
    const CTransition none(7);
    EXPECT_EQ(none.m_nToolIndex, 7);
    EXPECT_TRUE(none.m_params == CTransitionParameters());
    EXPECT_EQ(none.GetTool(), nullptr);
}

TEST_F(TransitionTest, ArchiveRoundTrip)
{
    CTransition t(1);
    t.m_strAlias = "My iris";
    t.m_params.m_nReserved2 = 77;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { t.Serialize(ar); });
    // The record first, then the index and the alias.
    const size_t record = 108 + 1 + t.GetToolName().size() + 1;
    ASSERT_EQ(bytes.size(), record + 4 + 1 + 7);
    // The index is stored low byte first, so the first byte after the record is 1.
    EXPECT_EQ(bytes[record], 1);
    CTransition back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == t);

    auto cut = bytes;
    // Cuts the last letter of the alias, the very last thing read; even then the record and index
    // read before it must not be taken over.
    cut.pop_back();
    CTransition kept(0);
    const CTransition expected = kept;
    EXPECT_NE(LoadCause(cut, [&](CArchive& ar) { kept.Serialize(ar); }), -1);
    EXPECT_TRUE(kept == expected);
}

TEST(TransitionRecord, DefaultTransitionBytes)
{
    CTransition t;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { t.Serialize(ar); });
    std::vector<BYTE> expected = {0};  // empty tool name
    // The remaining 17 of the 25 fields are zero.
    const int32_t fields[25] = {0, 100, 0, 5000, 5000, 0, 5000, 5000};
    for (int32_t v : fields)
        for (int i = 0; i < 4; ++i) expected.push_back(BYTE(uint32_t(v) >> (8 * i)));
    expected.push_back(0);                                    // empty label
    expected.insert(expected.end(), 8, 0);                    // custom value and maximum
    expected.insert(expected.end(), {0xFF, 0xFF, 0xFF, 0xFF}); // tool index -1
    expected.push_back(0);                                    // empty alias
    EXPECT_EQ(bytes, expected);
}
