#include <gtest/gtest.h>

#include "project/FrelDoc.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
struct Commands : testing::Test {
    Commands() : scope({&frame, nullptr, nullptr, nullptr, &dialogs, &clock, nullptr, &app})
    {
        app.m_insertPreferences.useAutoInsert = 0;
        doc.RecordChange();
    }
    CPane* Video(int start, int strip, int length)
    {
        CPane* clip = MakeClip<CTestVideoClip>(start, strip, 0, length).release();
        doc.AddVideoClip(clip);
        return clip;
    }
    CCmdUI State(UINT id)
    {
        CCmdUI ui(id);
        CCmdRouteChain({nullptr, &doc}).Update(ui);
        return ui;
    }
    BOOL Run(UINT id) { return CCmdRouteChain({nullptr, &doc}).Route(id); }

    CScriptedMainFrameServices frame;
    CScriptedDialogFactory dialogs;
    CScriptedClock clock;
    CApplicationState app;
    CProjectServicesScope scope;
    CFrelDoc doc{0};
};

TEST_F(Commands, EnablingFollowsTheProjectAndTheSelection)
{
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(50, 2, 50);
    Video(100, 0, 50);
    doc.SelectClip(b, TRUE);
    struct Case {
        UINT id;
        BOOL enabled;
        int check;
    } const cases[] = {
        {32773, TRUE, 0},  {32774, TRUE, 0},  {32784, TRUE, 0},  {32788, TRUE, 0},  {32832, TRUE, 0},
        {32836, TRUE, 0},  {32837, TRUE, 0},  {32838, TRUE, 0},  {32839, TRUE, 0},  {32840, FALSE, 0},
        {32852, TRUE, 1},  {32853, TRUE, 0},  {32863, TRUE, 0},  {32872, FALSE, 0}, {32873, FALSE, 0},
        {32911, FALSE, 0}, {32912, FALSE, 0}, {32917, TRUE, 0},  {32794, TRUE, 1},  {32798, TRUE, 1},
        {32799, TRUE, 0},  {57643, FALSE, 0},
        {32816, FALSE, 0},  // Navigate has no handler here: disabled
    };
    doc.m_bContextVideo = TRUE;
    for (const Case& c : cases) {
        const CCmdUI ui = State(c.id);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
        EXPECT_EQ(ui.m_nCheck, c.check) << c.id;
    }
    doc.SelectClip(a, TRUE);
    EXPECT_TRUE(State(32872).m_bEnabled);
    EXPECT_FALSE(State(32784).m_bEnabled);
    EXPECT_FALSE(Run(32816));
}

TEST_F(Commands, SelectToEndKeepsTheFirstSelectedAndWhatFollows)
{
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(50, 2, 50);
    CPane* c = Video(100, 0, 50);
    doc.SelectClip(b, TRUE);
    EXPECT_TRUE(Run(32837));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_TRUE(c->IsSelected());
    EXPECT_TRUE(Run(32838));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_TRUE(Run(32836));
    EXPECT_EQ(doc.GetSelectedCount(), 3);
}

TEST_F(Commands, UnitsAndZoomSteps)
{
    Video(0, 0, 50);
    doc.SetTimeUnits(kCmdFirstTimeUnits + 3);
    EXPECT_TRUE(Run(32936));
    EXPECT_EQ(doc.GetTimeUnits(), 0);
    for (int i = 0; i < 12; ++i) doc.ZoomStep(FALSE);
    EXPECT_EQ(doc.GetRulerUnit(), 10);
    doc.SetRulerUnit(kCmdFirstRulerUnit + 14);
    for (int i = 0; i < 14; ++i) doc.ZoomStep(TRUE);
    EXPECT_EQ(doc.GetRulerUnit(), 0);
    EXPECT_TRUE(Run(32863));
    EXPECT_FALSE(State(32863).m_bEnabled);
    doc.CancelClickModes();
    EXPECT_TRUE(State(32863).m_bEnabled);
    EXPECT_TRUE(Run(32788));
    EXPECT_EQ(State(32788).m_nCheck, 1);
}
TEST_F(Commands, CustomTransitionsGoOverTheOverlapAtTheInsertPoint)
{
    for (const char* name : {"Wipe", "Fade"}) {
        app.m_customTransitions.push_back(std::make_unique<CTransition>());
        app.m_customTransitions.back()->m_strAlias = name;
    }
    Video(0, 0, 100);
    Video(80, 2, 120);
    const int before = doc.GetUndoManager().GetUndoCount();
    doc.SetInsertPoint(85, 1, TRUE);
    EXPECT_TRUE(Run(32909));  // beyond the two transitions: nothing
    EXPECT_EQ(doc.GetVideoClips().size(), 2u);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before);

    doc.SetInsertPoint(85, 1, TRUE);
    EXPECT_TRUE(Run(32881));
    ASSERT_EQ(doc.GetVideoClips().size(), 3u);
    const CPane* t = doc.GetVideoClips()[2];
    EXPECT_EQ(t->GetStart(), 80);
    EXPECT_EQ(t->GetStrip(), 1);
    EXPECT_EQ(t->GetLength(), 20);
    EXPECT_EQ(t->GetDisplayName(), "Fade");
    EXPECT_EQ(doc.m_nInsertStrip, kNoInsert);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), before + 1);
}
}  // namespace
