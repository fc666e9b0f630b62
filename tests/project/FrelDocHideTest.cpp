/*
 * Checks the two ways clips leave the timeline while staying in the project: hiding the selection,
 * and hiding clips whose strips no longer exist. Both take along the other members of a hidden
 * clip's group and then limit the scroll position to the last remaining cell. A view that logs its
 * update hints shows whether hiding has notified anyone.
 */
#include <gtest/gtest.h>

#include "platform/framework/View.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
class CHintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(int(hint)); }
    std::vector<int> hints;
};

struct Hide : testing::Test {
    // Only the main frame is supplied; these tests do without dialogs and a clock.
    Hide() : scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}) { doc.AddView(&view); }
    template <class Clip>
    CPane* Video(int start, int strip, int length)
    {
        CPane* pane = MakeClip<Clip>(start, strip, 0, length).release();
        doc.AddVideoClip(pane);
        return pane;
    }
    CPane* Sound(int start, int strip, int length)
    {
        CPane* pane = MakeClip<CTestSoundClip>(start, strip, 0, length).release();
        doc.AddSoundClip(pane);
        return pane;
    }
    CScriptedMainFrameServices frame;
    CProjectServicesScope scope;
    CFrelDoc doc{0};
    CHintView view;
};

TEST_F(Hide, SelectedClipsAndTheirGroupsLeaveTheTimelineWithoutACommit)
{
    CPane* a = Video<CTestVideoClip>(0, 0, 10);
    CPane* b = Video<CTestVideoClip>(10, 0, 10);
    CPane* c = Sound(10, 0, 10);
    CPane* d = Video<CTestVideoClip>(0, 2, 30);
    auto* group = new CGroupper;
    group->Add(b);
    group->Add(c);
    doc.SelectClip(a, TRUE);
    doc.SelectClip(b, TRUE);
    // SetScrollPos itself does not limit the value, so 50 stays until clips are hidden.
    doc.SetScrollPos(50);

    doc.HideSelection();
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    EXPECT_FALSE(c->IsVisible());  // through the selected group
    EXPECT_TRUE(d->IsVisible());
    // Only d is left, ending at frame 30. At one frame a cell that makes cells 0 to 29.
    EXPECT_EQ(doc.GetScrollPos(), 29);  // 30 cells are left
    EXPECT_EQ(doc.GetClipCount(), 4);   // still in the bin
    EXPECT_TRUE(view.hints.empty());
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 0);
    EXPECT_EQ(frame.m_nPreviewRefreshes, 0);

    // A scroll position inside the project stays.
    doc.SetScrollPos(5);
    doc.HideSelection();
    EXPECT_EQ(doc.GetScrollPos(), 5);
}

TEST_F(Hide, ClipsOnStripsThatAreGoneLeaveTheTimeline)
{
    CPane* overlay = Video<CTestVideoClip>(0, 3, 40);  // the only superimpose strip
    CPane* base = Video<CTestVideoClip>(0, 2, 10);
    CPane* binOnly = Video<CTestVideoClip>(0, 3, 10);
    // Hidden before the strips go, this clip must not count as being on a lost strip, or its group
    // would drag base off the timeline.
    binOnly->SetVisible(FALSE);
    auto* group = new CGroupper;
    group->Add(base);
    group->Add(binOnly);
    CPane* soundBeyond = Sound(0, 1, 20);
    CPane* soundKept = Sound(0, 0, 5);
    CPane* linkedSound = Sound(20, 0, 5);
    auto* link = new CGroupperAV;
    link->Add(overlay);
    link->Add(linkedSound);
    doc.SelectClip(soundKept, TRUE);
    doc.SetScrollPos(30);

    // The counts are set directly, so the strips disappear while their clips are still visible.
    // Strips 0 to 2 remain for pictures and strip 0 for sound.
    doc.m_nOverlayStrips = 0;
    doc.m_nSoundStrips = 1;
    doc.HideClipsBeyondStrips();
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_FALSE(linkedSound->IsVisible());  // its link leaves with it
    EXPECT_FALSE(soundBeyond->IsVisible());
    EXPECT_TRUE(soundKept->IsVisible());
    EXPECT_TRUE(base->IsVisible());  // a bin clip's old strip takes nothing away
    // Once any clip is hidden the whole selection is dropped, even for a clip that stays visible.
    EXPECT_FALSE(CFrelDoc::IsPaneSelected(soundKept));
    // Of the visible clips base ends last, at frame 10, so cell 9 is the last one.
    EXPECT_EQ(doc.GetScrollPos(), 9);

    // Nothing beyond the strips: the selection stays, the scroll is still limited.
    doc.DeselectAll();
    doc.SelectClip(base, TRUE);
    doc.SetScrollPos(20);
    doc.HideClipsBeyondStrips();
    EXPECT_TRUE(CFrelDoc::IsPaneSelected(base));
    EXPECT_EQ(doc.GetScrollPos(), 9);
}
}
