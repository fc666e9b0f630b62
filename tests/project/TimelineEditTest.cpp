/*
 * Exercises editing on a CFrelDoc timeline: placing, snapping, splitting, closing holes, trimming,
 * grouping and removing clips. The fixture connects the document to scripted services, so prompts
 * are answered and recorded without a user interface. Tests lay out clips with Video and Sound,
 * run one document operation, then compare visible places, groups, messages and the undo count. A
 * clip covers its start up to, but not including, start plus length. In the video strips used
 * here, 0 and 2 take pictures, 1 takes transitions and 3 is an overlay.
 */
#include <gtest/gtest.h>

#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PaneTransition.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
// The defaulted comparison lets whole vectors of places be compared in one expectation, order
// included.
struct Placed {
    int start, strip, length;
    bool operator==(const Placed&) const = default;
};

// GoogleTest finds this through the namespace of Placed and uses it to print readable places when
// a comparison fails.
void PrintTo(const Placed& p, std::ostream* os) { *os << "(" << p.start << "," << p.strip << "," << p.length << ")"; }

struct Timeline : testing::Test {
    // The first snapshot is the state undo goes back to.
    Timeline() : scope({&frame, nullptr, nullptr, nullptr, &dialogs, &clock, nullptr, &app})
    {
        // Automatic insertion is off by default here, so a clip goes to the insert point unless a
        // test calls SetAutoInsert.
        app.m_insertPreferences.useAutoInsert = 0;
        app.m_customTransitions.push_back(std::make_unique<CTransition>());
        doc.RecordChange();
    }
    // An overlap of 0 leaves nothing for a transition to span, so withTransition then has no
    // visible effect.
    void SetAutoInsert(int overlap, bool withTransition)
    {
        InsertPreferences& prefs = app.m_insertPreferences;
        prefs.useAutoInsert = 1;
        prefs.autoInsertOverlap = overlap;
        prefs.autoInsertTransition = withTransition ? 0 : -1;
    }

    // Makes a clip that is neither positioned nor visible, with in-point 0 and the given length.
    // The caller must pass it to the document, since the raw pointer does not own it.
    template <class Clip = CTestVideoClip>
    CPane* NewClip(int length, const char* path = "/media/clip.avi")
    {
        auto* clip = new Clip(path, 15000);
        clip->m_marks[0] = 0;
        clip->m_marks[1] = DWORD(length);
        return clip;
    }
    // Adds the clip directly instead of through PlaceVideoClip, so no placement check runs and a
    // test may set up overlapping clips. release() gives up ownership, and the returned pointer is
    // only for inspecting the clip afterwards.
    CPane* Video(int start, int strip, int length, int in = 0)
    {
        CPane* clip = MakeClip<CTestVideoClip>(start, strip, in, length).release();
        doc.AddVideoClip(clip);
        return clip;
    }
    CPane* Sound(int start, int strip, int length, int in = 0)
    {
        CPane* clip = MakeClip<CTestSoundClip>(start, strip, in, length).release();
        doc.AddSoundClip(clip);
        return clip;
    }
    // Gives the places in the order of the document's list, not by time, so a transition or the
    // right part of a split comes where it was added. Clips that are only in the bin are left out.
    std::vector<Placed> VideoPlaces() const
    {
        std::vector<Placed> out;
        for (const CPane* p : doc.GetVideoClips())
            if (p->IsVisible()) out.push_back({p->GetStart(), p->GetStrip(), p->GetLength()});
        return out;
    }
    int Snapshots() { return doc.GetUndoManager().GetUndoCount(); }

    CScriptedMainFrameServices frame;
    CScriptedDialogFactory dialogs;
    CScriptedClock clock;
    CApplicationState app;
    // Member order matters: the scope holds addresses of the services above it, so they must be
    // built before it and destroyed after it. The document comes later still and is gone before
    // the scope ends.
    CProjectServicesScope scope;
    CScriptedPrompter prompter;
    CFrelDoc doc{0};
    CTransition transition;
};

// With overlap 10 the second clip starts at 100 - 10 = 90 on strip 2, and the third at 190 - 10 =
// 180 back on strip 0. Each overlap gets a 10-frame transition on strip 1, listed after the clip
// that caused it. A clip waiting in the bin changes the first choice: the new clip then starts at
// frame 0 on strip 2 instead of strip 0.
TEST_F(Timeline, AutomaticInsertionAlternatesStripsJoinedByTransitions)
{
    struct Case {
        const char* name;
        int overlap;
        bool withTransition;
        int binClips;  // clips already in the bin, off the timeline
        int inserted;
        std::vector<Placed> expected;
    } const cases[] = {
        {"overlap 10", 10, true, 0, 3, {{0, 0, 100}, {90, 2, 100}, {90, 1, 10}, {180, 0, 100}, {180, 1, 10}}},
        {"overlap 0", 0, true, 0, 3, {{0, 0, 100}, {100, 2, 100}, {200, 0, 100}}},
        {"only bin clips", 10, true, 1, 1, {{0, 2, 100}}},
        {"no clip at all", 10, true, 0, 1, {{0, 0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.RemoveAllClips();
        SetAutoInsert(c.overlap, c.withTransition);
        for (int i = 0; i < c.binClips; ++i) doc.AddVideoClip(NewClip(100));
        for (int i = 0; i < c.inserted; ++i) EXPECT_TRUE(doc.PlaceVideoClip(NewClip(100)));
        EXPECT_EQ(VideoPlaces(), c.expected);
    }
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(Timeline, AutomaticInsertionThatCannotPlaceKeepsTheClipInTheBin)
{
    SetAutoInsert(0, false);
    Video(0, 0, 100);
    // Strip A is the automatic place, and a transition clip takes only its own strip.
    CPane* clip = new CPaneTransition(transition, 15000);
    // A failed placement does not discard the clip: it stays last in the list, hidden, and one
    // message is shown.
    EXPECT_FALSE(doc.PlaceVideoClip(clip));
    EXPECT_FALSE(clip->IsVisible());
    EXPECT_EQ(doc.GetVideoClips().back(), clip);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Cannot insert automatically.");
}

TEST_F(Timeline, ManualInsertionGoesToTheInsertPoint)
{
    Video(0, 0, 100);
    CPane* binOnly = NewClip(30);
    // Without an insert point the call still succeeds, but the clip only enters the bin.
    EXPECT_TRUE(doc.PlaceVideoClip(binOnly));
    EXPECT_FALSE(binOnly->IsVisible());

    // Frame 50 lies inside the clip at 0 to 99, so placement is refused. Frame 100 below is the
    // first free one.
    doc.SetInsertPoint(50, 0, TRUE);
    CPane* refused = NewClip(30);
    EXPECT_FALSE(doc.PlaceVideoClip(refused));
    EXPECT_FALSE(refused->IsVisible());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Can't insert video clip");

    doc.SetInsertPoint(100, 0, TRUE);
    CPane* placed = NewClip(30);
    EXPECT_TRUE(doc.PlaceVideoClip(placed));
    EXPECT_EQ((Placed{placed->GetStart(), placed->GetStrip(), placed->GetLength()}), (Placed{100, 0, 30}));
    EXPECT_TRUE(placed->IsVisible());
    // The first clip, the bin clip, the refused clip and the placed clip: refusal did not drop any
    // of them.
    EXPECT_EQ(doc.GetClipCount(), 4);
}

// The picture and its sound share the start frame, but each looks for room on its own side. They
// are then joined by a link, through which either clip can be found as the other's partner.
TEST_F(Timeline, AMovieWithSoundIsLinkedToItsSoundClip)
{
    // Strip 0 of the sound side is taken at the insert frame: the sound goes to 1.
    Sound(0, 0, 200);
    doc.SetInsertPoint(40, 0, TRUE);
    CPane* picture = NewClip(50);
    CPane* sound = NewClip<CTestSoundClip>(50);
    EXPECT_TRUE(doc.AddSoundForMovie(picture, sound));
    EXPECT_EQ(picture->GetStart(), 40);
    EXPECT_EQ(sound->GetStart(), 40);
    EXPECT_EQ(sound->GetStrip(), 1);
    ASSERT_NE(picture->m_pGroup, nullptr);
    EXPECT_TRUE(picture->m_pGroup->IsLink());
    EXPECT_EQ(picture->m_pGroup, sound->m_pGroup);
    EXPECT_EQ(doc.FindPartnerClip(picture), sound);

    // Every sound strip busy: a new one is made.
    doc.SetInsertPoint(40, 0, TRUE);
    // Strip 0 is busy up to frame 199 and strip 1 is now busy from frame 40, so 20 frames at 40
    // fit on neither. The document grows from two sound strips to three and uses index 2.
    Sound(40, 1, 100);
    CPane* more = NewClip<CTestSoundClip>(20);
    EXPECT_TRUE(doc.PlaceSoundClip(more, kNoFrame));
    EXPECT_EQ(doc.GetSoundStripCount(), 3);
    EXPECT_EQ(more->GetStrip(), 2);
}

// The picture would cover 10 to 59, on top of the existing clip. The sound has a free strip but
// must not stay behind alone, so both are hidden. They remain in the bin, which gives a count of
// 3.
TEST_F(Timeline, AFailedPlacementTakesBothPartsOfAMovieOffTheTimeline)
{
    Video(0, 0, 100);
    doc.SetInsertPoint(10, 0, TRUE);
    CPane* picture = NewClip(50);
    CPane* sound = NewClip<CTestSoundClip>(50);
    EXPECT_FALSE(doc.AddSoundForMovie(picture, sound));
    EXPECT_FALSE(picture->IsVisible());
    EXPECT_FALSE(sound->IsVisible());
    EXPECT_EQ(doc.GetClipCount(), 3);
}

// The strip 0 clip ends at 100 and the strip 2 clip starts at 80, so the transition gets start 80
// and length 100 - 80 = 20. The insert point at 90 only picks the overlap and does not become the
// start.
TEST_F(Timeline, ATransitionSpansTheOverlapOfAAndB)
{
    Video(0, 0, 100);
    Video(80, 2, 120);
    doc.SetInsertPoint(90, 1, TRUE);
    auto* t = new CPaneTransition(transition, 15000);
    EXPECT_TRUE(doc.InsertTransitionAtPoint(t));
    EXPECT_EQ((Placed{t->GetStart(), t->GetStrip(), t->GetLength()}), (Placed{80, 1, 20}));

    // The overlap and the insert point are both taken now: refused and deleted.
    EXPECT_FALSE(doc.InsertTransitionAtPoint(new CPaneTransition(transition, 15000)));
    // Unlike a refused video clip, the refused transition does not go to the bin: only the two
    // clips and the first transition are left.
    EXPECT_EQ(doc.GetVideoClips().size(), 3u);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Cant' insert transition");
}

// Clip b ends at 150, so a start at 150 is free while 149 would share its last frame. Negative
// starts and strips outside the document are refused too.
TEST_F(Timeline, PlacementChecksHonourStripsOverlapAndGroups)
{
    CPane* a = Video(0, 0, 100);
    CPane* b = Video(100, 0, 50);
    CPane* moving = NewClip(30);
    doc.AddVideoClip(moving);
    struct Case {
        CPoint at;
        BOOL ok;
    } const cases[] = {
        {{150, 0}, TRUE}, {{149, 0}, FALSE}, {{0, 2}, TRUE}, {{-1, 2}, FALSE},
        {{0, 1}, FALSE},  // the test clip refuses the transition strip
        {{0, 4}, FALSE},  // beyond the strips
    };
    for (const Case& c : cases) EXPECT_EQ(doc.CanPlaceVideoClip(moving, c.at), c.ok) << c.at.x << "," << c.at.y;
    // A clip of its own group never blocks it.
    auto* group = new CGroupper;
    group->Add(moving);
    group->Add(b);
    // Frames 120 to 149 lie on b, which would block the move if b were not in the same group.
    EXPECT_TRUE(doc.CanPlaceVideoClip(moving, CPoint(120, 0)));
    // The fourth argument is the end, exclusive: 101 would take frame 100, the first of b, while
    // 100 just touches it. An empty range, from 10 to 10, is refused.
    EXPECT_FALSE(doc.CanPlaceClip(a, 0, 0, 101, 0));
    EXPECT_TRUE(doc.CanPlaceClip(a, 0, 0, 100, 0));
    EXPECT_FALSE(doc.CanPlaceClip(a, 10, 0, 10, 0));
    // The result depends on the strip the clip is on already: the same point gives -1 here, and 3
    // once the clip has been moved to strip 3.
    EXPECT_EQ(doc.FindFreeOverlayStrip(moving, CPoint(0, 0)), -1);
    moving->SetPosition(CPoint(0, 3));
    EXPECT_EQ(doc.FindFreeOverlayStrip(moving, CPoint(0, 0)), 3);
}

// A cell of 15 frames gives a reach of 3, and a cell of one frame gives 0. Mode 1 tries both edges
// with the value as the start: at 52 the end is 102, two frames past 100, so the start becomes 50.
// Mode 2 looks at the left edge only, and in mode 3 the value is the right edge itself.
TEST_F(Timeline, SnappingWithinAFifthOfACell)
{
    CPane* moving = Video(0, 0, 50);
    Video(100, 2, 50);
    struct Case {
        int framesPerCell, value, mode, snapped;
    } const cases[] = {
        {15, 52, 1, 50},    // its end meets the other's start
        {15, 54, 1, 54},    // 4 frames: too far
        {15, 98, 3, 100},   // right edge to the other's start
        {15, 2, 2, 0},      // left edge to frame 0
        {15, 148, 1, 150},  // its start to the other's end
        {1, 52, 1, 52},     // one frame per cell: nothing snaps
    };
    for (const Case& c : cases) {
        doc.m_nFramesPerCell = c.framesPerCell;
        EXPECT_EQ(doc.SnapPosition(c.value, moving, c.mode), c.snapped) << c.value << " mode " << c.mode;
    }
}

// Neither the first frame nor the last one is accepted as a cut, and such a call must not add an
// undo step. A cut at 40 leaves 40 frames on the left and 60 on the right.
TEST_F(Timeline, SplittingCutsInsideTheClipOnly)
{
    CPane* clip = Video(0, 0, 100, 5);
    const int before = Snapshots();
    doc.SplitClipAt(CPoint(0, 0), TRUE);
    doc.SplitClipAt(CPoint(99, 0), TRUE);
    EXPECT_EQ(doc.GetVideoClips().size(), 1u);
    EXPECT_EQ(Snapshots(), before);
    doc.SplitClipAt(CPoint(40, 0), TRUE);
    EXPECT_EQ(VideoPlaces(), (std::vector<Placed>{{0, 0, 40}, {40, 0, 60}}));
    // The right part continues the source where the left one stops: 5 + 40 = 45.
    EXPECT_EQ(doc.GetVideoClips()[1]->GetInPoint(), 45);
    EXPECT_EQ(clip->GetInPoint(), 5);
    EXPECT_EQ(Snapshots(), before + 1);
}

// The point hits only the picture, yet its link and its group bring the sound and the title along,
// and each is cut at 60. The right parts get a link and a group of their own, so moving one side
// later does not drag the other.
TEST_F(Timeline, SplittingALinkedGroupRegroupsTheParts)
{
    CPane* picture = Video(0, 0, 100);
    CPane* sound = Sound(0, 0, 100);
    CPane* title = Video(0, 3, 100);
    // The link is made before the group, so the group is built around an already linked picture.
    auto* link = new CGroupperAV;
    link->Add(picture);
    link->Add(sound);
    auto* group = new CGroupper;
    group->Add(picture);
    group->Add(title);
    doc.SplitClipAt(CPoint(60, 0), TRUE);
    ASSERT_EQ(doc.GetVideoClips().size(), 4u);
    ASSERT_EQ(doc.GetSoundClips().size(), 2u);
    // New parts are appended, so the right halves follow the two original video clips.
    CPane* rightPicture = doc.GetVideoClips()[2];
    CPane* rightTitle = doc.GetVideoClips()[3];
    CPane* rightSound = doc.GetSoundClips()[1];
    EXPECT_EQ(rightPicture->GetStart(), 60);
    ASSERT_NE(rightPicture->m_pGroup, nullptr);
    EXPECT_TRUE(rightPicture->m_pGroup->IsLink());
    EXPECT_EQ(rightPicture->m_pGroup, rightSound->m_pGroup);
    EXPECT_TRUE(rightPicture->IsInSameGroup(rightTitle));
    EXPECT_FALSE(rightPicture->IsInSameGroup(picture));
    EXPECT_TRUE(picture->IsInSameGroup(title));
}

// The selection includes its last frame, so the cuts fall at 20 and at 49 + 1 = 50. The list order
// shows that the later cut comes first: the part from 50 is added before the part from 20.
TEST_F(Timeline, SplittingByTheTimeSelectionCutsEveryStrip)
{
    Video(0, 0, 100);
    Sound(0, 1, 100);
    const int range[2] = {20, 49};
    doc.SetTimeSelection(range);
    doc.SplitAtTimeSelection();
    EXPECT_EQ(VideoPlaces(), (std::vector<Placed>{{0, 0, 20}, {50, 0, 50}, {20, 0, 30}}));
    EXPECT_EQ(doc.GetSoundClips().size(), 3u);
}

// A hole is a stretch with no clip on either the video or the sound side, and its end is
// inclusive. After 70 to 79 the search wraps round to 50 to 59.
TEST_F(Timeline, HolesAreFoundInTurnAndClosed)
{
    Video(0, 0, 50);
    Video(60, 2, 10);
    CPane* last = Sound(80, 0, 20);
    const int expected[][2] = {{50, 59}, {70, 79}, {50, 59}};
    for (const auto& hole : expected) {
        ASSERT_TRUE(doc.FindHole());
        EXPECT_EQ(doc.m_nHoleStart, hole[0]);
        EXPECT_EQ(doc.m_nHoleEnd, hole[1]);
    }
    const int before = Snapshots();
    // Closing the 10 frames from 50 to 59 moves later clips on both sides: the video goes from 60
    // to 50 and the sound from 80 to 70. It counts as one undo step.
    doc.DeleteHole();
    EXPECT_EQ(VideoPlaces(), (std::vector<Placed>{{0, 0, 50}, {50, 2, 10}}));
    EXPECT_EQ(last->GetStart(), 70);
    EXPECT_FALSE(doc.HasHole());
    EXPECT_EQ(Snapshots(), before + 1);

    // A hole filled since it was found is forgotten and nothing moves.
    ASSERT_TRUE(doc.FindHole());
    EXPECT_EQ(doc.m_nHoleStart, 60);
    Video(60, 0, 10);
    doc.DeleteHole();
    EXPECT_EQ(last->GetStart(), 70);
    EXPECT_FALSE(doc.HasHole());

    doc.RemoveAllClips();
    Video(0, 0, 50);
    EXPECT_FALSE(doc.FindHole());  // nothing after the last clip counts
}

// Only the picture is selected. The sound is trimmed along with it although no group was made,
// because both have the same path and matching positions.
TEST_F(Timeline, MarksTrimTheClipAndItsPartner)
{
    CPane* picture = Video(10, 0, 50, 100);
    CPane* sound = Sound(10, 1, 50, 100);
    picture->m_strPath = sound->m_strPath = "/media/movie.avi";
    doc.SelectClip(picture, TRUE);
    doc.SetInsertPoint(70, 0, TRUE);  // outside
    doc.MarkIn();
    EXPECT_EQ(picture->GetStart(), 10);
    doc.SetInsertPoint(30, 0, TRUE);
    // Moving the start from 10 to 30 cuts 20 frames, so the in-point goes from 100 to 120 and the
    // length from 50 to 30. The end stays at 60.
    doc.MarkIn();
    for (const CPane* p : {picture, sound}) {
        EXPECT_EQ(p->GetStart(), 30);
        EXPECT_EQ(p->GetInPoint(), 120);
        EXPECT_EQ(p->GetLength(), 30);
    }
    EXPECT_EQ(sound->GetStrip(), 1);
    doc.SetInsertPoint(45, 0, TRUE);
    // The insert frame itself is left out: from 30 up to 45 makes 15 frames.
    doc.MarkOut();
    EXPECT_EQ(picture->GetLength(), 15);
    EXPECT_EQ(sound->GetLength(), 15);
    doc.SetInsertPoint(30, 0, TRUE);  // the first frame: no empty clip
    doc.MarkOut();
    EXPECT_EQ(picture->GetLength(), 15);
}

// The tuned clip covers 100 to 149. A neighbour from 80 to 119 pushes its start to 120 and its
// in-point by the same 20 frames, leaving 30. A neighbour inside it keeps only the part before
// that neighbour. When nothing would remain the clip is hidden with its marks unchanged, and the
// neighbour itself is not altered.
TEST_F(Timeline, TrimToNeighboursCutsTheTunedClipOnly)
{
    struct Case {
        const char* name;
        int otherStart, otherLength;
        int start, in, length;
        bool visible;
    } const cases[] = {
        {"neighbour over the tail", 130, 50, 100, 0, 30, true},
        {"neighbour inside", 120, 10, 100, 0, 20, true},
        {"neighbour over the head", 80, 40, 120, 20, 30, true},
        {"neighbour ending at the clip's end", 80, 70, 100, 0, 50, false},
        {"neighbour covering it", 50, 200, 100, 0, 50, false},
        {"neighbour touching", 150, 10, 100, 0, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.RemoveAllClips();
        CPane* other = Video(c.otherStart, 0, c.otherLength);
        CPane* clip = Video(100, 0, 50);
        doc.TrimToNeighbours(clip);
        EXPECT_EQ(clip->GetStart(), c.start);
        EXPECT_EQ(clip->GetInPoint(), c.in);
        EXPECT_EQ(clip->GetLength(), c.length);
        EXPECT_EQ(bool(clip->IsVisible()), c.visible);
        EXPECT_EQ(other->GetStart(), c.otherStart);
        EXPECT_EQ(other->GetLength(), c.otherLength);
    }
}

// Selecting the sound alone is enough to link, since the picture with the same path is found as
// its partner. One clip is not enough for a group, and a link does not count as something to
// ungroup.
TEST_F(Timeline, GroupsAndLinksFollowTheSelection)
{
    CPane* picture = Video(0, 0, 50);
    CPane* sound = Sound(0, 0, 50);
    CPane* title = Video(0, 3, 50);
    picture->m_strPath = sound->m_strPath = "/media/movie.avi";
    doc.SelectClip(sound, TRUE);
    EXPECT_FALSE(doc.CanGroup());
    EXPECT_TRUE(doc.CanLink());
    doc.LinkSelection();
    EXPECT_TRUE(doc.IsSelectionLinked());
    EXPECT_FALSE(doc.CanUngroup());
    EXPECT_EQ(doc.GetSelectedCount(), 2);

    doc.SelectClip(title, TRUE);
    EXPECT_TRUE(doc.CanGroup());
    // The group goes around the existing link, so the selection no longer reports itself as
    // linked.
    doc.GroupSelection();
    EXPECT_EQ(doc.GetSelectedCount(), 3);
    EXPECT_TRUE(doc.CanUngroup());
    EXPECT_FALSE(doc.IsSelectionLinked());
    EXPECT_TRUE(picture->IsInSameGroup(title));

    // Only the outer group is dissolved, and the selection is cleared.
    doc.UngroupSelection();
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_FALSE(picture->IsInSameGroup(title));
    EXPECT_TRUE(picture->IsInSameGroup(sound));  // the link is back on top
}

// Cancel changes nothing, No takes the clips off the timeline but keeps them in the bin, and Yes
// deletes them from the document. Selecting a also covers b through the group. The clips stay
// selected after No, so the last call still acts on them.
TEST_F(Timeline, RemovingTheSelectionAsksFirst)
{
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(50, 0, 50);
    Video(100, 0, 50);
    auto* group = new CGroupper;
    group->Add(a);
    group->Add(b);
    doc.SelectClip(a, TRUE);

    prompter.Answer(IDCANCEL);
    doc.RemoveSelection();
    EXPECT_EQ(VideoPlaces().size(), 3u);
    prompter.Answer(IDNO);
    doc.RemoveSelection();
    EXPECT_EQ(VideoPlaces(), (std::vector<Placed>{{100, 0, 50}}));
    EXPECT_TRUE(doc.HasInvisibleClips());
    prompter.Answer(IDYES);
    doc.RemoveSelection();
    EXPECT_EQ(doc.GetVideoClips().size(), 1u);
    EXPECT_FALSE(doc.HasInvisibleClips());
    EXPECT_EQ(prompter.Messages().size(), 3u);
    EXPECT_EQ(prompter.Messages()[0].text, "Remove selection from project window?");
}

// Deleting a would leave a group with a single member, so b must come out with no group pointer.
TEST_F(Timeline, DeletingInvisibleClipsLeavesNoGroupBehind)
{
    CPane* a = Video(0, 0, 50);
    CPane* b = Video(50, 0, 50);
    auto* group = new CGroupper;
    group->Add(a);
    group->Add(b);
    a->SetVisible(FALSE);
    doc.DeleteInvisibleClips();
    ASSERT_EQ(doc.GetVideoClips().size(), 1u);
    EXPECT_EQ(b->m_pGroup, nullptr);
}

// m_bContextVideo chooses the side. Video starts with four strips and stops at three, sound stops
// at one. Removing strip 3 hides the title that was on it but does not delete the clip.
TEST_F(Timeline, StripsAreAddedAndRemovedOnTheContextSide)
{
    CPane* title = Video(0, 3, 50);
    doc.m_bContextVideo = TRUE;
    doc.AddStrip();
    EXPECT_EQ(doc.GetVideoStripCount(), 5);
    doc.RemoveStrip();
    doc.RemoveStrip();
    EXPECT_EQ(doc.GetVideoStripCount(), 3);
    EXPECT_FALSE(title->IsVisible());
    EXPECT_FALSE(doc.CanRemoveStrip());
    doc.m_bContextVideo = FALSE;
    EXPECT_TRUE(doc.CanRemoveStrip());
    doc.RemoveStrip();
    EXPECT_EQ(doc.GetSoundStripCount(), 1);
    EXPECT_FALSE(doc.CanRemoveStrip());
}
}  // namespace
