/*
 * Moves and copies clips between strips, projects, the bin and the clipboard, and checks where
 * they land, which group they join and what stays selected. A drag is played without a mouse: Grab
 * selects a clip and notes how far in it was picked up, UpdateSelectionSet collects the selection,
 * ShowSetDragFeedback tells what a drop would do, and DropClipSet carries it out. A completed drop
 * empties the set, so it must be collected again before the next drag. The two projects share one
 * set of scripted services, and their views record the rectangles they are sent.
 */
#include <gtest/gtest.h>

#include "platform/framework/DataObject.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/View.h"
#include "project/ClipDropTarget.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PaneTransition.h"
#include "project/ProjectItemSource.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
// Strips views that keep the feedback they were handed.
class CFeedbackView : public CView, public IStripDragFeedback {
    DECLARE_DYNAMIC(CFeedbackView)
public:
    void SetDragFeedback(const CRectList& rects) override { shown = rects; }
    void ClearDragFeedback() override { shown.clear(); }
    // Empty before the first feedback and again after ClearDragFeedback, so an empty list means
    // that nothing is outlined.
    CRectList shown;
};
// This class and the next add only a runtime class of their own, by which the table in the main
// frame services tells the video strips from the sound strips.
class CVideoFeedbackView : public CFeedbackView {
    DECLARE_DYNAMIC(CVideoFeedbackView)
};
class CSoundFeedbackView : public CFeedbackView {
    DECLARE_DYNAMIC(CSoundFeedbackView)
};
IMPLEMENT_DYNAMIC(CFeedbackView, CView)
IMPLEMENT_DYNAMIC(CVideoFeedbackView, CFeedbackView)
IMPLEMENT_DYNAMIC(CSoundFeedbackView, CFeedbackView)

struct Project {
    CFrelDoc* doc = nullptr;
    CVideoFeedbackView video;
    CSoundFeedbackView sound;
};

struct ClipTransfer : testing::Test {
    ClipTransfer() : scope({&frame, nullptr, nullptr, nullptr, &dialogs, &clock, nullptr, &app})
    {
        frame.m_viewClasses[int(ProjectView::VideoStrips)] = RUNTIME_CLASS(CVideoFeedbackView);
        frame.m_viewClasses[int(ProjectView::SoundStrips)] = RUNTIME_CLASS(CSoundFeedbackView);
        SetRestoringProjects(TRUE);
        Open(source);
        Open(target);
    }
    ~ClipTransfer() override { SetRestoringProjects(FALSE); }
    void Open(Project& p)
    {
        // ASSERT_NE returns from the function it stands in, which a constructor does not permit,
        // so the opening is a void method that the fixture's constructor calls.
        p.doc = static_cast<CFrelDoc*>(projects.OpenDocumentFile(nullptr, false));
        ASSERT_NE(p.doc, nullptr);
        // Three superimpose strips, numbered 3 to 5, let the group test lift a clip from strip 3
        // to strip 5.
        p.doc->m_nOverlayStrips = 3;
        p.doc->AddView(&p.video);
        p.doc->AddView(&p.sound);
    }
    static CPane* Video(CFrelDoc* doc, int start, int strip, int length)
    {
        // release() hands the clip over to the document; the pointer returned is only for looking
        // at it afterwards.
        CPane* clip = MakeClip<CTestVideoClip>(start, strip, 0, length, doc->GetFrameRate()).release();
        doc->AddVideoClip(clip);
        return clip;
    }
    static CPane* Sound(CFrelDoc* doc, int start, int strip, int length)
    {
        CPane* clip = MakeClip<CTestSoundClip>(start, strip, 0, length, doc->GetFrameRate()).release();
        doc->AddSoundClip(clip);
        return clip;
    }
    // Picks `clip` up `grab` frames in, as a click on the strips does.
    static void Grab(CFrelDoc* doc, CPane* clip, int grab)
    {
        doc->SelectClip(clip, TRUE);
        // The drop subtracts this offset from the mouse frame: a clip held 10 frames in and
        // dropped at 110 starts at 100.
        clip->m_nGrabOffset = grab;
    }
    static CPoint At(const CPane* p) { return {p->GetStart(), p->GetStrip()}; }

    CScriptedMainFrameServices frame;
    CScriptedDialogFactory dialogs;
    CScriptedClock clock;
    CApplicationState app;
    CProjectServicesScope scope;
    Project source, target;
    // Declared last and so destroyed first, while the views added to its documents and the
    // services are still there.
    CDocTemplate projects{1, "\nProject", [] { return std::make_unique<CFrelDoc>(); }};
};

TEST_F(ClipTransfer, OneClipFollowsTheMouseToAnEmptySuperimposeStrip)
{
    CFrelDoc* doc = source.doc;
    CPane* clip = Video(doc, 0, 0, 50);
    CPane* blocker = Video(doc, 300, 3, 50);
    Grab(doc, clip, 10);
    doc->UpdateSelectionSet(FALSE);

    // Onto the clip already on strip 3: refused, nothing shown.
    EXPECT_EQ(doc->ShowSetDragFeedback(doc, CPoint(320, 3)), DROPEFFECT_NONE);
    EXPECT_TRUE(source.video.shown.empty());
    // Mouse frame 320 less the grab of 10 gives 310, inside the blocker's 300 to 349. The drop
    // itself refuses too, not just the feedback, and it leaves the set as it was: the next
    // feedback works without collecting again.
    doc->DropClipSet(doc, CPoint(320, 3), TRUE);
    EXPECT_EQ(At(clip), CPoint(0, 0));

    // Now the clip would cover 100 to 149, clear of the blocker. Source and target are the same
    // document, hence a move and not a copy.
    EXPECT_EQ(doc->ShowSetDragFeedback(doc, CPoint(110, 3)), DROPEFFECT_MOVE);
    EXPECT_EQ(source.video.shown, CRectList{doc->GetStripRect(100, 3, 50)});
    EXPECT_TRUE(source.sound.shown.empty());
    doc->ClearDragFeedback();
    EXPECT_TRUE(source.video.shown.empty());

    doc->DropClipSet(doc, CPoint(110, 3), TRUE);
    EXPECT_EQ(At(clip), CPoint(100, 3));
    // The very same clip was moved: no third one appears and it is not a clone.
    EXPECT_EQ(doc->GetVideoClips().size(), 2u);
    EXPECT_FALSE(clip->IsClone());
    EXPECT_EQ(At(blocker), CPoint(300, 3));
    EXPECT_EQ(doc->GetSelectionSet().GetCount(TRUE), 0);
}

TEST_F(ClipTransfer, GroupsMoveByTheAnchor)
{
    CFrelDoc* doc = source.doc;
    // A linked movie held by its picture, dropped on Vb: the sound keeps S1.
    CPane* picture = Video(doc, 0, 0, 50);
    CPane* sound = Sound(doc, 0, 1, 50);
    auto* link = new CGroupperAV;
    link->Add(picture);
    link->Add(sound);
    Grab(doc, picture, 5);
    doc->UpdateSelectionSet(FALSE);
    EXPECT_EQ(doc->ShowSetDragFeedback(doc, CPoint(65, 2)), DROPEFFECT_MOVE);
    // The sound follows in time, 65 - 5 = 60, but not in strip: its outline stays on strip 1
    // although the mouse is on strip 2.
    EXPECT_EQ(source.sound.shown, CRectList{doc->GetStripRect(60, 1, 50)});
    doc->DropClipSet(doc, CPoint(65, 2), TRUE);
    EXPECT_EQ(At(picture), CPoint(60, 2));
    EXPECT_EQ(At(sound), CPoint(60, 1));
    EXPECT_EQ(picture->GetTopGroup(), link);
    // Without this the linked movie would be collected together with the group below, and two
    // groups cannot be dragged at once.
    doc->DeselectAll();

    // A group of a Va clip (the anchor), a superimpose clip on strip 3 and a second
    // Va clip, dropped with the mouse on Vb: +2 strips for the anchor and the
    // superimpose clip, the second Va clip stays on Va.
    CPane* anchor = Video(doc, 200, 0, 50);
    CPane* over = Video(doc, 210, 3, 20);
    CPane* second = Video(doc, 300, 0, 50);
    auto* group = new CGroupper;
    for (CPane* p : {anchor, over, second}) group->Add(p);
    Grab(doc, anchor, 0);
    doc->UpdateSelectionSet(FALSE);
    // The anchor goes from 200 to 400, so each member shifts by 200 frames: 210 becomes 410 and
    // 300 becomes 500, which keeps their distances.
    doc->DropClipSet(doc, CPoint(400, 2), TRUE);
    EXPECT_EQ(At(anchor), CPoint(400, 2));
    EXPECT_EQ(At(over), CPoint(410, 5));
    EXPECT_EQ(At(second), CPoint(500, 0));
    EXPECT_EQ(At(picture), CPoint(60, 2));

    // Two groups are no single unit.
    picture->SetSelected(TRUE);
    // The group dropped above is still selected, so with the picture the set now spans that group
    // and the linked movie.
    doc->UpdateSelectionSet(FALSE);
    EXPECT_EQ(doc->ShowSetDragFeedback(doc, CPoint(1000, 0)), DROPEFFECT_NONE);
}

TEST_F(ClipTransfer, ADropFromAnotherProjectCopiesAndLeavesTheSourceAlone)
{
    CFrelDoc* from = source.doc;
    CFrelDoc* to = target.doc;
    CPane* picture = Video(from, 0, 0, 50);
    CPane* sound = Sound(from, 0, 0, 50);
    auto* link = new CGroupperAV;
    link->Add(picture);
    link->Add(sound);
    Grab(from, picture, 0);

    // Dragged from the strips: the source's own clips.
    from->UpdateSelectionSet(FALSE);
    EXPECT_EQ(to->ShowSetDragFeedback(from, CPoint(20, 2)), DROPEFFECT_COPY);
    to->DropClipSet(from, CPoint(20, 2), TRUE);
    // Ends the drop as an undo step of its own. The bin transfer below ends the same way, and the
    // two undo calls near the end take both back.
    to->CommitEdit();
    ASSERT_EQ(to->GetVideoClips().size(), 1u);
    ASSERT_EQ(to->GetSoundClips().size(), 1u);
    CPane* copy = to->GetVideoClips()[0];
    CPane* copySound = to->GetSoundClips()[0];
    // With a grab of 0 the mouse frame is the start. The picture goes to the strip under the
    // mouse, while the sound keeps strip 0.
    EXPECT_EQ(At(copy), CPoint(20, 2));
    EXPECT_EQ(At(copySound), CPoint(20, 0));
    EXPECT_FALSE(copy->IsClone());
    EXPECT_TRUE(copy->IsVisible());
    ASSERT_NE(copy->GetTopGroup(), nullptr);
    // The copies are linked to each other by a new group. Had they joined the old one, the
    // source's link would hold clips of another document.
    EXPECT_NE(copy->GetTopGroup(), link);
    EXPECT_EQ(copy->GetTopGroup(), copySound->GetTopGroup());
    // The source is unchanged and its set let go of what the target took.
    EXPECT_EQ(from->GetVideoClips(), std::vector<CPane*>{picture});
    EXPECT_EQ(At(picture), CPoint(0, 0));
    EXPECT_EQ(picture->GetTopGroup(), link);
    EXPECT_EQ(link->GetMembers().size(), 2u);
    // TRUE counts the video clips of the set and FALSE the sound clips, so the sum covers both.
    EXPECT_EQ(from->GetSelectionSet().GetCount(TRUE) + from->GetSelectionSet().GetCount(FALSE), 0);
    EXPECT_EQ(from->GetSelectionSet().GetAnchor(), nullptr);

    // Dragged from the bin: clones, which the drop replaces and deletes.
    from->UpdateSelectionSet(TRUE);
    EXPECT_TRUE(from->GetSelectionSet().OwnsPanes());
    to->AddClipsFromDocument(from, TRUE);
    to->CommitEdit();
    ASSERT_EQ(to->GetVideoClips().size(), 2u);
    // A clip taken into the bin is part of the document but not visible on the timeline.
    EXPECT_FALSE(to->GetVideoClips()[1]->IsVisible());
    EXPECT_FALSE(to->GetVideoClips()[1]->IsClone());
    EXPECT_EQ(from->GetVideoClips().size(), 1u);

    // The target undoes both and closes; the source collects again.
    to->OnEditUndo();
    to->OnEditUndo();
    EXPECT_EQ(to->GetClipCount(), 0);
    ASSERT_TRUE(projects.CloseDocument(to));
    // The document is closed, so the fixture must not reach it through this pointer again.
    target.doc = nullptr;
    // The set once handed clips to a document that is now gone. Collecting must still find the
    // picture and its sound, first as the source's own clips and then as clones.
    from->UpdateSelectionSet(FALSE);
    EXPECT_EQ(from->GetSelectionSet().GetCount(TRUE), 1);
    from->UpdateSelectionSet(TRUE);
    EXPECT_EQ(from->GetSelectionSet().GetCount(FALSE), 1);
    // The set owns the clones collected just above; letting them go must leave the two members of
    // the original link alone.
    from->ClearSelectionSet();
    EXPECT_EQ(link->GetMembers().size(), 2u);
}

TEST_F(ClipTransfer, TheBinOfTheDraggedProjectRefusesItsOwnSelection)
{
    CFrelDoc* doc = source.doc;
    CPane* moved = Video(doc, 0, 0, 50);
    CPane* stays = Video(doc, 60, 0, 50);
    Grab(doc, moved, 0);

    int drops = 0;
    CClipDropTarget bin(doc);
    // The comma expression counts the call and then returns TRUE, so drops shows whether the
    // target let a drop through to its handler.
    bin.SetDropHandler([&drops](CDataObject*, DROPEFFECT, CPoint) { return ++drops, TRUE; });
    CProjectItemSource own(doc), other(target.doc);
    CDataObject data;
    data.AttachSource(&own);
    EXPECT_EQ(bin.OnDragEnter(&data, 0, CPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(bin.OnDragOver(&data, 0, CPoint()), DROPEFFECT_NONE);
    // The drop is refused before the handler runs, even though the caller passes a copy effect.
    EXPECT_FALSE(bin.OnDrop(&data, DROPEFFECT_COPY, CPoint()));
    EXPECT_EQ(drops, 0);
    data.AttachSource(&other);
    EXPECT_EQ(bin.OnDragOver(&data, 0, CPoint()), DROPEFFECT_COPY);
    EXPECT_TRUE(bin.OnDrop(&data, DROPEFFECT_COPY, CPoint()));
    EXPECT_EQ(drops, 1);

    // Taken into its own bin, the project's own selection leaves the timeline.
    doc->UpdateSelectionSet(FALSE);
    doc->AddClipsFromDocument(doc, TRUE);
    // Source and target are one document here, so nothing is copied: the clip just turns
    // invisible, and the count stays at two.
    EXPECT_EQ(doc->GetVideoClips().size(), 2u);
    EXPECT_FALSE(moved->IsVisible());
    EXPECT_TRUE(stays->IsVisible());
    EXPECT_EQ(doc->GetSelectionSet().GetCount(TRUE), 0);
}

TEST_F(ClipTransfer, PastedCopiesFollowTheEndEachTime)
{
    CFrelDoc* doc = source.doc;
    CPane* picture = Video(doc, 10, 0, 50);
    CPane* sound = Sound(doc, 10, 1, 40);
    CPane* binOnly = Video(doc, kNoFrame, kNoFrame, 30);
    // No start, no strip and not visible: this clip exists only in the bin.
    binOnly->SetVisible(FALSE);
    auto* link = new CGroupperAV;
    link->Add(picture);
    link->Add(sound);
    // The chain holds the document alone, so the answer is the document's own, with no view or
    // frame taking part.
    const auto enabled = [doc](UINT id) {
        CCmdUI ui(id);
        CCmdRouteChain({doc}).Update(ui);
        return ui.m_bEnabled;
    };
    // Nothing is selected and the clipboard is still empty, so neither 57634, which fills it, nor
    // 57637, which pastes from it, is enabled.
    EXPECT_FALSE(enabled(57634));
    EXPECT_FALSE(enabled(57637));
    doc->SelectClip(picture, TRUE);
    doc->SelectClip(binOnly, TRUE);
    EXPECT_TRUE(enabled(57634));
    EXPECT_TRUE(enabled(57635));
    ASSERT_TRUE(CCmdRouteChain({doc}).Route(57634));
    EXPECT_TRUE(enabled(57637));
    // The clipboard has panes of its own instead of pointing at the project's clips.
    EXPECT_TRUE(app.m_clipboard.OwnsPanes());

    const int undos = doc->GetUndoManager().GetUndoCount();
    ASSERT_TRUE(CCmdRouteChain({doc}).Route(57637));
    ASSERT_TRUE(CCmdRouteChain({doc}).Route(57637));
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 2);
    // Two video clips and one sound at first, and each paste adds as many again: 2 + 2 + 2 and 1 +
    // 1 + 1. The first paste's video clips are at 2 and 3, the second's at 4 and 5.
    ASSERT_EQ(doc->GetVideoClips().size(), 6u);
    ASSERT_EQ(doc->GetSoundClips().size(), 3u);
    // Each paste goes after the project's end at that time, distances and strips kept;
    // the bin clip's copies stay in the bin.
    const std::vector<CPane*>& video = doc->GetVideoClips();
    const std::vector<CPane*>& sounds = doc->GetSoundClips();
    // The picture ends last, at 10 + 50 = 60, so the first paste starts there. That moves the end
    // to 110, where the second one starts.
    EXPECT_EQ(At(video[2]), CPoint(60, 0));
    EXPECT_EQ(At(sounds[1]), CPoint(60, 1));
    EXPECT_FALSE(video[3]->IsVisible());
    EXPECT_EQ(At(video[4]), CPoint(110, 0));
    EXPECT_EQ(At(sounds[2]), CPoint(110, 1));
    for (CPane* p : {video[2], video[3], video[4], sounds[1]}) EXPECT_FALSE(p->IsClone());
    CGroupper* first = video[2]->GetTopGroup();
    CGroupper* second = video[4]->GetTopGroup();
    ASSERT_TRUE(first && second);
    // Every paste links its own picture and sound anew, so the two pastes and the original can be
    // moved independently.
    EXPECT_NE(first, second);
    EXPECT_NE(first, link);
    EXPECT_EQ(sounds[1]->GetTopGroup(), first);
    EXPECT_EQ(sounds[2]->GetTopGroup(), second);

    // Cut: copied, off the timeline, nothing selected, one undo step.
    doc->DeselectAll();
    doc->SelectClip(video[4], TRUE);
    ASSERT_TRUE(CCmdRouteChain({doc}).Route(57635));
    // Only the picture was selected, yet its linked sound leaves too. Both stay in the document's
    // lists, which is why they can still be asked here.
    EXPECT_FALSE(video[4]->IsVisible());
    EXPECT_FALSE(sounds[2]->IsVisible());
    EXPECT_EQ(doc->GetSelectedCount(), 0);
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undos + 3);
    EXPECT_EQ(app.m_clipboard.GetCount(TRUE), 1);
    EXPECT_EQ(app.m_clipboard.GetCount(FALSE), 1);
}

TEST_F(ClipTransfer, ATransitionDropsOverTheOverlap)
{
    CFrelDoc* doc = source.doc;
    Video(doc, 0, 0, 100);
    Video(doc, 80, 2, 120);
    auto* transition = new CPaneTransition(CTransition(), doc->GetFrameRate());
    // The clips cover 0 to 99 on strip 0 and 80 to 199 on strip 2. A transition belongs on strip 1
    // between them, so strip 0 is refused.
    EXPECT_FALSE(doc->ShowTransitionDragFeedback(transition, CPoint(90, 0)));
    EXPECT_TRUE(source.video.shown.empty());
    EXPECT_TRUE(doc->ShowTransitionDragFeedback(transition, CPoint(90, 1)));
    // While dragging, the outline keeps the mouse frame and the transition's own length; the fit
    // to the overlap comes with the drop.
    EXPECT_EQ(source.video.shown, CRectList{doc->GetStripRect(90, 1, transition->GetLength())});
    doc->DropTransition(transition, 90, 1, TRUE);
    // Dropped at 90, it snaps to the overlap, frames 80 to 99: start 80 and length 20.
    EXPECT_EQ(At(transition), CPoint(80, 1));
    EXPECT_EQ(transition->GetLength(), 20);
    EXPECT_TRUE(transition->IsVisible());
    EXPECT_EQ(doc->GetVideoClips().back(), transition);
}
}
