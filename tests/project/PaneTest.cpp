/*
 * Exercises a single clip through placing, trimming, splitting, rate changes and cloning. A clip
 * has a start and strip on the timeline and a table of source frames whose first two slots are the
 * in and out points; its length is the distance between them. Edits must keep the timeline side
 * and the source side in step. Ranges are half-open: a clip at 100 with length 10 ends at 110,
 * which it does not cover.
 */
#include <gtest/gtest.h>

#include "project/Groupper.h"
#include "project/TestClipsSupport.h"

namespace {
TEST(Pane, ANewClipIsUnplacedWithUnsetBookmarks)
{
    CTestVideoClip clip("/m/a.avi", 25000);
    EXPECT_EQ(clip.GetStart(), kNoFrame);
    EXPECT_EQ(clip.GetStrip(), kNoFrame);
    EXPECT_EQ(clip.GetLength(), 0);
    EXPECT_FALSE(clip.IsVisible() || clip.IsSelected() || clip.IsClone() || clip.m_bMissing);
    for (int i = kFirstBookmark; i < kMarkCount; ++i) EXPECT_EQ(clip.m_marks[size_t(i)], kUnsetMark);
    EXPECT_EQ(clip.GetDisplayName(), "a.avi");
    EXPECT_EQ(clip.GetFolder(), "/m/");
}

// A value is taken from 0 up to, but not including, the current out point, which then moves along.
// With in 10 and out 30, setting 29 gives 29 and 49, while 30 is refused.
TEST(Pane, SetInPointKeepsTheLengthAndIgnoresOutsideValues)
{
    struct Case {
        int v;
        int in, out;  // afterwards, from in 10 out 30
    } const cases[] = {{0, 0, 20}, {29, 29, 49}, {15, 15, 35}, {30, 10, 30}, {-1, 10, 30}, {1000, 10, 30}};
    for (const Case& c : cases) {
        auto clip = MakeClip<CTestVideoClip>(0, 0, 10, 20);
        clip->SetInPoint(c.v);
        EXPECT_EQ(clip->GetInPoint(), c.in) << c.v;
        EXPECT_EQ(clip->GetOutPoint(), c.out) << c.v;
    }
}

TEST(Pane, PlaceAndFrameQueries)
{
    auto clip = MakeClip<CTestVideoClip>(100, 2, 0, 1);
    EXPECT_TRUE(clip->IsFrameValid(0));
    EXPECT_FALSE(clip->IsFrameValid(1));
    EXPECT_FALSE(clip->IsFrameValid(-1));
    clip->SetVisible(FALSE);
    EXPECT_FALSE(clip->IsFrameValid(0));

    clip->SetLength(10);  // covers 100..109
    EXPECT_TRUE(clip->Contains({100, 2}));
    EXPECT_TRUE(clip->Contains({109, 2}));
    EXPECT_FALSE(clip->Contains({110, 2}));
    EXPECT_FALSE(clip->Contains({105, 3}));
    // The span's end is excluded as well: 109 to 200 shares frame 109 with the clip, while 50 to
    // 100 stops just before it.
    EXPECT_TRUE(clip->Intersects({109, 2}, 200));
    EXPECT_FALSE(clip->Intersects({110, 2}, 200));
    EXPECT_FALSE(clip->Intersects({50, 2}, 100));
    EXPECT_FALSE(clip->Intersects({105, 2}, 105));  // an empty span
    auto other = MakeClip<CTestVideoClip>(0, 2, 0, 5);
    // The other clip is 5 long and is tried at a place it does not hold: at 96 it would cover 96
    // to 100 and touch the first frame, at 95 it ends on 99.
    EXPECT_TRUE(clip->WouldOverlap(other.get(), {96, 2}));
    EXPECT_FALSE(clip->WouldOverlap(other.get(), {95, 2}));
    EXPECT_FALSE(clip->WouldOverlap(clip.get(), {100, 2}));

    // A negative start is pulled to 0, whereas a length of 0 is ignored and leaves the earlier 10.
    clip->SetPosition({-5, 4});
    EXPECT_EQ(clip->GetStart(), 0);
    EXPECT_EQ(clip->GetStrip(), 4);
    clip->SetLength(0);
    EXPECT_EQ(clip->GetLength(), 10);
}

TEST(Pane, EdgesMoveTheSourceMarks)
{
    auto clip = MakeClip<CTestVideoClip>(100, 0, 20, 50);  // in 20, out 70
    // The in point moves with the left edge, so the end stays at 150. The right edge at 130 then
    // leaves 20 frames, and out becomes 30 + 20 = 50.
    clip->MoveLeftEdge(110);
    EXPECT_EQ(clip->GetStart(), 110);
    EXPECT_EQ(clip->GetInPoint(), 30);
    EXPECT_EQ(clip->GetOutPoint(), 70);
    clip->MoveRightEdge(130);
    EXPECT_EQ(clip->GetOutPoint(), 50);
    // The clamps return a limited position without moving the clip. An edge may go as far as the
    // opposite one, here 110 and 130.
    EXPECT_EQ(clip->ClampLeftEdge(200), 130);
    EXPECT_EQ(clip->ClampLeftEdge(120), 120);
    EXPECT_EQ(clip->ClampRightEdge(50), 110);
    StripDrawContext ctx;
    ctx.clip = CRect(100, 0, 200, 60);
    EXPECT_EQ(clip->HitTest(ctx, {109, 5}), 2);
    EXPECT_EQ(clip->HitTest(ctx, {191, 5}), 3);
    EXPECT_EQ(clip->HitTest(ctx, {150, 5}), 1);
}

TEST(Pane, SnapPointsOfferOnlyBookmarksInsideTheClip)
{
    auto clip = MakeClip<CTestVideoClip>(100, 0, 10, 20);  // in 10, out 30
    clip->m_marks[2] = 10;  // equal to the in-point
    clip->m_marks[3] = 25;
    clip->m_marks[4] = 30;  // equal to the out-point
    clip->m_marks[5] = 11;
    struct Case {
        // Mode 1 gives the start, the end and then bookmarks in slot order. A bookmark becomes
        // start + mark - in, so 25 gives 100 + 25 - 10 = 115. Marks equal to the in or out point
        // would repeat the clip's ends and are dropped.
        int mode;
        std::vector<DWORD> points;
    } const cases[] = {{1, {100, 120, 115, 101}}, {2, {100}}, {3, {120}}, {0, {}}};
    for (const Case& c : cases) {
        std::vector<DWORD> points;
        clip->GetSnapPoints(points, c.mode);
        EXPECT_EQ(points, c.points) << c.mode;
    }
}

// Source and timeline run on across the cut: with offset 8 the right part starts at 108 with in
// point 18 and has 12 frames. Offsets 1 and 19 are the extremes that leave a frame on both sides.
TEST(Pane, SplitCutsAtTheOffset)
{
    struct Case {
        int offset;
        int leftLength, rightStart, rightIn, rightLength;
        bool made;
    } const cases[] = {
        {1, 1, 101, 11, 19, true},
        {19, 19, 119, 29, 1, true},
        {8, 8, 108, 18, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        auto clip = MakeClip<CTestVideoClip>(100, 2, 10, 20);
        clip->m_marks[2] = 15;
        std::unique_ptr<CPane> right(clip->Split(c.offset));
        ASSERT_TRUE(right);
        EXPECT_EQ(clip->GetLength(), c.leftLength);
        EXPECT_EQ(clip->GetInPoint(), 10);
        EXPECT_EQ(right->GetStart(), c.rightStart);
        EXPECT_EQ(right->GetStrip(), 2);
        EXPECT_EQ(right->GetInPoint(), c.rightIn);
        EXPECT_EQ(right->GetLength(), c.rightLength);
        EXPECT_EQ(right->GetOutPoint(), 30);
        EXPECT_TRUE(right->IsVisible());
        EXPECT_FALSE(right->IsClone());
        // Bookmarks are source frames, so 15 is carried over unchanged even when a cut at source
        // frame 18 puts it outside the right part.
        EXPECT_EQ(right->m_marks[2], 15u);
    }
}

TEST(Pane, SplitOfAGroupedClipLeavesTheRightPartOutsideTheGroup)
{
    auto left = MakeClip<CTestVideoClip>(0, 0, 0, 20);
    auto partner = MakeClip<CTestVideoClip>(0, 2, 0, 20);
    auto* group = new CGroupper;
    group->Add(left.get());
    group->Add(partner.get());
    std::unique_ptr<CPane> right(left->Split(5));
    EXPECT_EQ(right->m_pGroup, nullptr);
    right.reset();
    EXPECT_EQ(left->GetTopGroup(), group);
    EXPECT_EQ(group->GetMembers().size(), 2u);
}

// Frames are scaled by to/from with the fraction cut off: 101 x 15000 / 30000 = 50.5 gives 50.
// Steps go the other way, by from/to, so 2.0 becomes 1.0 when the rate doubles.
TEST(Pane, ChangeRateRescalesPlaceMarksAndSteps)
{
    struct Case {
        int from, to;
        int start;
        DWORD mark;
        int newStart;
        DWORD newMark;
        double step;  // from 2.0
    } const cases[] = {
        {15000, 30000, 100, 50, 200, 100, 1.0},
        {30000, 15000, 101, 51, 50, 25, 4.0},
        {25000, 29970, 1000, 999, 1198, 1197, 2.0 * 25000 / 29970},
        // 64-bit products: 4,000,000 frames x 30000 passes 32 bits.
        {15000, 30000, 4000000, 4000000, 8000000, 8000000, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to);
        auto clip = MakeClip<CTestVideoClip>(c.start, 0, 0, 1, c.from);
        clip->m_marks[1] = c.mark;
        clip->m_dStep = clip->m_dBaseStep = 2.0;
        clip->ChangeRate(c.to);
        EXPECT_EQ(clip->GetStart(), c.newStart);
        EXPECT_EQ(clip->m_marks[1], c.newMark);
        // The unset value is a marker, not a frame, and must not be scaled; the same holds for the
        // unplaced start below.
        EXPECT_EQ(clip->m_marks[3], kUnsetMark);
        EXPECT_DOUBLE_EQ(clip->m_dStep, c.step);
        EXPECT_DOUBLE_EQ(clip->m_dBaseStep, c.step);
        EXPECT_EQ(clip->m_nRate, c.to);
    }
    auto clip = MakeClip<CTestVideoClip>(10, 0, 0, 5);
    clip->ChangeRate(0);
    EXPECT_EQ(clip->m_nRate, 15000);
    clip->m_nStart = kNoFrame;
    clip->ChangeRate(30000);
    EXPECT_EQ(clip->GetStart(), kNoFrame);
}

TEST(Pane, CloneCopiesPlaceAndTextsButNotState)
{
    auto clip = MakeClip<CTestVideoClip>(40, 3, 5, 10);
    clip->m_strAlias = "intro";
    clip->m_nGrabOffset = 4;
    clip->m_bUseStopFrame = TRUE;
    clip->m_nStopFrame = 7;
    // Missing and selected are switched on, and the clip is visible, so the last check shows that
    // the clone resets these states.
    clip->m_bMissing = TRUE;
    clip->SetSelected(TRUE);
    std::unique_ptr<CPane> copy(clip->Clone());
    EXPECT_EQ(copy->GetStart(), 40);
    EXPECT_EQ(copy->GetStrip(), 3);
    EXPECT_EQ(copy->m_marks, clip->m_marks);
    EXPECT_EQ(copy->GetAlias(), "intro");
    EXPECT_EQ(copy->m_nGrabOffset, 4);
    EXPECT_EQ(copy->m_nStopFrame, 7);
    EXPECT_TRUE(copy->m_bUseStopFrame);
    EXPECT_TRUE(copy->IsClone());
    EXPECT_FALSE(copy->IsVisible() || copy->IsSelected() || copy->m_bMissing);
}
}
