/*
 * Checks how a set of video and sound clips moves, copies and releases its clips. Original clips
 * stay with the local handles that made them and the set just points at them, while clones in a
 * set belong to it. Dropping places clips by their distance from an anchor clip; copying makes
 * clones and rebuilds their groups apart from the originals. The last tests cover the single-unit
 * rule and emptying a set.
 */
#include <gtest/gtest.h>

#include "project/Groupper.h"
#include "project/PaneSet.h"
#include "project/TestClipsSupport.h"

namespace {
TEST(PaneSet, DropPositionsFollowTheAnchor)
{
    // A group: anchor on Va (grabbed 5 frames in), a superimpose clip on strip 3,
    // a second Va clip, and a sound clip on S1.
    auto anchor = MakeClip<CTestVideoClip>(100, 0, 0, 50);
    auto over = MakeClip<CTestVideoClip>(120, 3, 0, 50);
    auto base = MakeClip<CTestVideoClip>(200, 0, 0, 50);
    auto sound = MakeClip<CTestSoundClip>(100, 0, 0, 50);
    // The grab offset is taken off the mouse frame: 150 - 5 puts the anchor's start at 145. The
    // others keep their distance from it, so the clip at 120, 20 after the anchor, lands at 165.
    anchor->m_nGrabOffset = 5;
    CPaneSet set;
    for (CPane* p : {anchor.get(), over.get(), base.get()}) set.AddVideoPane(p);
    set.AddSoundPane(sound.get());
    set.SetAnchor(anchor.get());
    struct Case {
        const CPane* pane;
        CPoint at;
    } const cases[] = {
        {anchor.get(), {145, 2}},  // the anchor follows the mouse to Vb
        {over.get(), {165, 5}},    // superimpose clips follow the offset of +2
        {base.get(), {245, 0}},    // other base-strip clips keep their strip
        {sound.get(), {145, 0}},   // sound clips keep theirs under a picture anchor
    };
    for (const Case& c : cases) {
        CPoint out;
        set.GetDropPosition(&out, c.pane, {150, 2});
        EXPECT_EQ(out, c.at);
    }
    set.Forget();

    // A single clip follows the mouse anywhere; with a sound anchor, picture clips stay.
    CPaneSet single;
    single.AddSoundPane(sound.get());
    single.SetAnchor(sound.get());
    sound->m_nGrabOffset = 0;
    CPoint out;
    single.GetDropPosition(&out, sound.get(), {10, 1});
    EXPECT_EQ(out, CPoint(10, 1));
    // Both clips start at frame 100, so the picture clip lands on frame 10 too. Its strip stays 0
    // although the mouse is on strip 1.
    single.AddVideoPane(anchor.get());
    single.GetDropPosition(&out, anchor.get(), {10, 1});
    EXPECT_EQ(out, CPoint(10, 0));
    single.Forget();
}

TEST(PaneSet, CopiesOwnTheirClonesAndRebuildTheirGroups)
{
    auto movie = MakeClip<CTestVideoClip>(10, 0, 0, 20);
    auto sound = MakeClip<CTestSoundClip>(12, 1, 0, 20);
    auto loose = MakeClip<CTestVideoClip>(50, 3, 0, 5);
    auto* link = new CGroupperAV;
    link->Add(movie.get());
    link->Add(sound.get());
    CPaneSet source;
    source.AddVideoPane(movie.get());
    source.AddVideoPane(loose.get());
    source.AddSoundPane(sound.get());
    EXPECT_FALSE(source.OwnsPanes());
    EXPECT_FALSE(source.IsSingleUnit());  // the loose clip is a unit of its own
    EXPECT_EQ(source.GetEarliestStart(), 10);
    // The index counts within the clip's own kind: the sound clip is 0 among the sounds, though
    // the movie is 0 among the videos.
    EXPECT_EQ(source.Find(sound.get()), 0);
    EXPECT_EQ(source.Find(loose.get()), 1);
    {
        // The inner scope destroys both copies before the originals are checked below, so a clone
        // still tied to the original link would show up there.
        CPaneSet copy(source);
        EXPECT_TRUE(copy.OwnsPanes());
        EXPECT_EQ(copy.GetAnchor(), nullptr);
        CPane* m = copy.GetPane(0, TRUE);
        CPane* s = copy.GetPane(0, FALSE);
        ASSERT_NE(m->m_pGroup, nullptr);
        EXPECT_NE(m->m_pGroup, link);
        EXPECT_TRUE(m->m_pGroup->IsLink());
        EXPECT_EQ(m->m_pGroup, s->m_pGroup);
        EXPECT_EQ(copy.GetPane(1, TRUE)->m_pGroup, nullptr);
        // Regrouping again changes nothing.
        CGroupper* made = m->m_pGroup;
        copy.RegroupClones();
        EXPECT_EQ(m->m_pGroup, made);
        EXPECT_EQ(made->GetMembers().size(), 2u);
        // A copy of the copy (the clipboard pasted twice) is independent again.
        CPaneSet again(copy);
        EXPECT_NE(again.GetPane(0, TRUE)->m_pGroup, made);
    }
    // The copies are gone; the originals keep their link.
    EXPECT_EQ(movie->GetTopGroup(), link);
    EXPECT_EQ(link->GetMembers().size(), 2u);
    source.RemoveAll();  // owns none of them
    EXPECT_EQ(movie->GetTopGroup(), link);
}

// The clips are swapped in place and the anchor has to move along, or it would point at an
// original that has left the set.
TEST(PaneSet, CloneAllLeavesTheOriginalsToTheirDocument)
{
    auto clip = MakeClip<CTestVideoClip>(10, 0, 0, 20);
    CPaneSet set;
    set.AddVideoPane(clip.get());
    set.SetAnchor(clip.get());
    set.CloneAll();
    EXPECT_NE(set.GetPane(0, TRUE), clip.get());
    EXPECT_EQ(set.GetAnchor(), set.GetPane(0, TRUE));
    EXPECT_TRUE(set.OwnsPanes());
    EXPECT_TRUE(set.IsSingleUnit());
}
}

namespace {
// A set is one unit when it is not empty and its clips share the same outermost group, where
// having no group counts as shared. Three loose clips pass; a loose clip beside a grouped one
// fails in either order.
TEST(PaneSet, ASingleUnitSharesOneOutermostGroupOrNone)
{
    auto a = MakeClip<CTestVideoClip>(0, 0, 0, 10);
    auto b = MakeClip<CTestVideoClip>(20, 2, 0, 10);
    auto c = MakeClip<CTestSoundClip>(0, 0, 0, 10);
    auto d = MakeClip<CTestVideoClip>(40, 3, 0, 10);
    struct Case {
        const char* what;
        std::vector<CPane*> video, sound;
        bool single;
    };
    auto check = [](const Case& k) {
        CPaneSet set;
        for (CPane* p : k.video) set.AddVideoPane(p);
        for (CPane* p : k.sound) set.AddSoundPane(p);
        EXPECT_EQ(bool(set.IsSingleUnit()), k.single) << k.what;
        set.Forget();
    };
    check({"empty", {}, {}, false});
    check({"one loose clip", {a.get()}, {}, true});
    check({"loose clips move as one", {a.get(), b.get()}, {c.get()}, true});

    auto* inner = new CGroupper;
    inner->Add(a.get());
    inner->Add(b.get());
    check({"one group", {a.get(), b.get()}, {}, true});
    check({"a loose clip after a group", {a.get(), b.get()}, {c.get()}, false});
    check({"a group after a loose clip", {d.get(), a.get()}, {}, false});

    auto* link = new CGroupperAV;
    link->Add(d.get());
    link->Add(c.get());
    check({"two groups", {a.get(), b.get(), d.get()}, {c.get()}, false});

    // Just a and d are added, yet b and c must count as members too: they reach the outer group
    // through inner and link.
    auto* outer = new CGroupper;
    outer->Add(a.get());
    outer->Add(d.get());
    check({"a group of groups", {a.get(), b.get(), d.get()}, {c.get()}, true});
    outer->Dissolve();
    inner->Dissolve();
    link->Dissolve();
}
}

namespace {
TEST(PaneSet, RemoveAllKeepsTheAnchorUnlessItWasADeletedClone)
{
    auto own = MakeClip<CTestVideoClip>(0, 0, 0, 10);
    struct Case {
        bool cloneAnchor;
        bool anchorKept;
    } const cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        CPaneSet set;
        set.AddVideoPane(own.get());
        // The set now mixes an original with a clone, and emptying it deletes the clone. An anchor
        // on that clone would dangle, so it becomes null, while one on the original still points
        // at a living clip.
        CPane* clone = own->Clone();
        set.AddVideoPane(clone);
        set.SetAnchor(c.cloneAnchor ? clone : own.get());
        set.RemoveAll();
        EXPECT_EQ(set.GetCount(TRUE), 0);
        EXPECT_EQ(set.GetAnchor(), c.anchorKept ? own.get() : nullptr) << c.cloneAnchor;
    }
}
}
