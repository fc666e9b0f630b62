#include <gtest/gtest.h>

#include "project/Groupper.h"
#include "project/TestClipsSupport.h"

namespace {
// Clips a, b in inner group g; g and clip c in outer group o; d ungrouped.
struct Nested : testing::Test {
    void SetUp() override
    {
        for (auto& clip : clips) clip = MakeClip<CTestVideoClip>(0, 0, 0, 10).release();
        inner = new CGroupper;
        inner->Add(clips[0]);
        inner->Add(clips[1]);
        outer = new CGroupper;
        outer->Add(clips[1]);  // brings its outermost group, the inner one
        outer->Add(clips[2]);
    }
    void TearDown() override
    {
        for (CPane* clip : clips) delete clip;  // the last member out dissolves the groups
    }
    std::array<CPane*, 4> clips{};
    CGroupper* inner = nullptr;
    CGroupper* outer = nullptr;
};

TEST_F(Nested, AddingAGroupedClipBringsItsOutermostGroup)
{
    EXPECT_EQ(inner->GetMembers(), (std::vector<CGroupMember*>{clips[0], clips[1]}));
    EXPECT_EQ(outer->GetMembers(), (std::vector<CGroupMember*>{inner, clips[2]}));
    EXPECT_EQ(inner->m_pGroup, outer);
    EXPECT_EQ(clips[0]->GetTopGroup(), outer);
    EXPECT_EQ(clips[3]->GetTopGroup(), nullptr);
    EXPECT_TRUE(clips[0]->IsInSameGroup(clips[2]));
    EXPECT_FALSE(clips[0]->IsInSameGroup(clips[3]));
    // Re-adding, or adding an enclosing group inside, changes nothing and makes no loop.
    outer->Add(clips[0]);
    inner->Add(clips[2]);
    inner->AddOutermost(outer);
    outer->Add(outer);
    EXPECT_EQ(outer->GetMembers().size(), 2u);
    EXPECT_EQ(inner->GetMembers().size(), 2u);
    EXPECT_EQ(outer->m_pGroup, nullptr);
}

TEST_F(Nested, SelectionGoesThroughTheOutermostGroup)
{
    struct Step {
        int clip;          // 0..3, or -1 for the outer group's virtual SetSelected
        BOOL select;
        BOOL own[4];       // each clip's own flag afterwards
        BOOL outerFlag, innerFlag;
    } const steps[] = {
        // Selecting a grouped clip sets its own flag and the outermost group's only.
        {0, TRUE, {1, 0, 0, 0}, 1, 0},
        // Another member: the group is already selected, so only its own flag.
        {2, TRUE, {1, 0, 1, 0}, 1, 0},
        // Deselecting one clip deselects the group; the other member keeps its own flag.
        {0, FALSE, {0, 0, 1, 0}, 0, 0},
        // The group's own SetSelected reaches every nested clip.
        {-1, TRUE, {1, 1, 1, 0}, 1, 1},
        {-1, FALSE, {0, 0, 0, 0}, 0, 0},
        // An ungrouped clip is on its own.
        {3, TRUE, {0, 0, 0, 1}, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "clip " << s.clip << " select " << s.select);
        if (s.clip < 0) outer->SetSelected(s.select);
        else clips[size_t(s.clip)]->SetSelected(s.select);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(clips[size_t(i)]->m_bSelected, s.own[i]) << i;
        EXPECT_EQ(outer->m_bSelected, s.outerFlag);
        EXPECT_EQ(inner->m_bSelected, s.innerFlag);
        EXPECT_EQ(clips[1]->IsTopGroupSelected(), s.outerFlag);
    }
}

TEST_F(Nested, SelectSharedSelectsTheGroupOnce)
{
    clips[1]->SetSelectedShared(TRUE);
    EXPECT_TRUE(outer->m_bSelected);
    EXPECT_FALSE(clips[1]->m_bSelected);
    clips[3]->SetSelectedShared(TRUE);
    EXPECT_TRUE(clips[3]->m_bSelected);
}

TEST_F(Nested, DeletingANestedClipDissolvesEveryGroupOnItsChain)
{
    delete clips[0];
    clips[0] = nullptr;
    // Both groups are gone; the others are ungrouped (ASan catches a dangling group).
    for (CPane* clip : {clips[1], clips[2], clips[3]}) EXPECT_EQ(clip->m_pGroup, nullptr);
    clips[0] = MakeClip<CTestVideoClip>(0, 0, 0, 1).release();
}

TEST_F(Nested, DissolvingTheOuterGroupKeepsTheInner)
{
    outer->Dissolve();
    EXPECT_EQ(inner->m_pGroup, nullptr);
    EXPECT_EQ(clips[2]->m_pGroup, nullptr);
    EXPECT_EQ(clips[0]->GetTopGroup(), inner);
    EXPECT_EQ(clips[1]->GetTopGroup(), inner);
}

TEST_F(Nested, DestroyingAGroupDirectlyLeavesNoDanglingMember)
{
    delete outer;  // as a failed load would
    EXPECT_EQ(inner->m_pGroup, nullptr);
    EXPECT_EQ(clips[2]->m_pGroup, nullptr);
    EXPECT_EQ(clips[0]->GetTopGroup(), inner);
}

TEST_F(Nested, AClonesDeathLeavesItsOriginalsGroupIntact)
{
    CPane* clone = clips[0]->Clone();
    EXPECT_EQ(clone->m_pGroup, inner);
    EXPECT_FALSE(inner->HasMember(clone));
    delete clone;
    EXPECT_EQ(clips[0]->GetTopGroup(), outer);
    EXPECT_EQ(inner->GetMembers().size(), 2u);
}

TEST(GroupKinds, GroupsAndLinksAnswerApart)
{
    CGroupper group;
    CGroupperAV link;
    EXPECT_TRUE(group.IsGroup());
    EXPECT_FALSE(group.IsLink());
    EXPECT_FALSE(link.IsGroup());
    EXPECT_TRUE(link.IsLink());
}
}
