/*
 * Tests the transition clip, which sits on strip 1 between the picture clips of strips 0 and 2.
 * Rendering goes from the clip to a tool looked up by name in a global list, so the fixture
 * installs a simple wipe whose result can be worked out by hand. Dialogs are replaced by callbacks
 * that see the request, may edit it and answer OK or Cancel. The document holds the base clips,
 * whose places decide the direction and the order for trimming.
 */
#include <gtest/gtest.h>

#include <functional>

#include "media/Image.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/PaneTransition.h"
#include "project/services/ProjectServices.h"
#include "support/ArchiveBytes.h"
#include "transitions/TransitionToolList.h"

namespace {
// Writes B where x < progress * width / 10000, A elsewhere; remembers the last progress.
class CWipeTool : public CTransitionTool {
public:
    CWipeTool() { m_strName = "Test wipe"; }
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters&, CImage* dst) override
    {
        lastProgress = progress;
        // The product is formed in 64 bits so that a wide image does not overflow it. With width
        // 10 and progress 5000 the edge is 5: pixels 0 to 4 come from B, 5 to 9 from A.
        const int edge = int(int64_t(a->GetWidth()) * progress / 10000);
        for (int y = 0; y < dst->GetHeight(); ++y)
            for (int x = 0; x < dst->GetWidth(); ++x)
                for (int c = 0; c < 3; ++c) dst->GetRow(y)[3 * x + c] = (x < edge ? b : a)->GetRow(y)[3 * x + c];
    }
    int lastProgress = -1;
};

// A callback that is not set answers FALSE, the same as Cancel. Clip info has no answer, so its
// template ids are just collected.
class CTransitionDialogs : public CNullDialogFactory {
public:
    std::function<BOOL(TransitionOptionsRequest&)> options;
    std::function<BOOL(TrimmingRequest&)> trimming;
    std::vector<int> infoTemplates;
    BOOL RunTransitionOptions(TransitionOptionsRequest& r) override { return options ? options(r) : FALSE; }
    BOOL RunTrimming(TrimmingRequest& r) override { return trimming ? trimming(r) : FALSE; }
    void RunClipInfo(int templateId, CPane*, CFrelDoc*) override { infoTemplates.push_back(templateId); }
};

void Fill(CImage& image, BYTE v)
{
    // Fills the whole stride, including padding at the end of a row, so that complete buffers can
    // be compared through Bytes.
    std::fill(image.GetBits(), image.GetBits() + size_t(image.GetStride()) * size_t(image.GetHeight()), v);
}

std::vector<BYTE> Bytes(const CImage& image)
{
    return {image.GetBits(), image.GetBits() + size_t(image.GetStride()) * size_t(image.GetHeight())};
}

// A base clip on the timeline.
CPaneVideo* BaseClip(CFrelDoc& doc, int start, int strip, int length, int in = 0)
{
    auto* clip = new CPaneVideo("/media/base.avi", 15000, 0);
    // Slots 0 and 1 are the in and out points, and the length follows from them: in 7 with length
    // 30 gives 7 and 37.
    clip->m_marks[0] = DWORD(in);
    clip->m_marks[1] = DWORD(in + length);
    clip->SetPosition(CPoint(start, strip));
    clip->SetVisible(TRUE);
    doc.AddVideoClip(clip);
    return clip;
}

// Member order matters: the dialogs stand before the scope that points to them, so they are built
// earlier and destroyed later. The document comes last and is destroyed first, while the scope and
// the list still exist.
struct PaneTransitionTest : testing::Test {
    PaneTransitionTest() : scope({nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr})
    {
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. It
        // stays good while the list keeps the tool.
        auto owned = std::make_unique<CWipeTool>();
        tool = owned.get();
        list.Add(std::move(owned));
        SetTransitionToolList(&list);
        // Differs in letter case from the tool's own name, so the rendering tests also show that
        // the lookup ignores case.
        transition.m_params.m_strToolName = "test WIPE";
    }
    // The global pointer is cleared in the destructor body, which runs before the list it points
    // to is destroyed.
    ~PaneTransitionTest() override { SetTransitionToolList(nullptr); }

    // A transition clip of `length` frames at `start` on strip Tr, owned by the document.
    CPaneTransition* Placed(int start, int length)
    {
        auto* clip = new CPaneTransition(transition, 15000);
        clip->SetLength(length);
        clip->SetPosition(CPoint(start, 1));
        clip->SetVisible(TRUE);
        doc.AddVideoClip(clip);
        return clip;
    }

    CTransitionDialogs dialogs;
    CProjectServicesScope scope;
    CTransitionToolList list;
    CWipeTool* tool = nullptr;
    CTransition transition;
    CFrelDoc doc{0};
};
}

TEST_F(PaneTransitionTest, LivesOnTheTransitionStripOnly)
{
    CPaneTransition clip(transition, 15000);
    for (int strip = -1; strip < 6; ++strip) EXPECT_EQ(clip.AcceptsStrip(strip), strip == 1) << strip;
    EXPECT_EQ(clip.GetTypeName(), "Transition");
    EXPECT_EQ(clip.GetStripColor(), RGB(128, 0, 255));
    EXPECT_EQ(clip.GetIconIndex(), 5);
    EXPECT_TRUE(clip.CanTrim());
    EXPECT_TRUE(clip.HasPicture());
    EXPECT_FALSE(clip.HasSound());
}

TEST_F(PaneTransitionTest, NewClipTakesTheDefaultLengthAndItsLabel)
{
    CPaneTransition plain(transition, 25000);
    EXPECT_EQ(plain.GetLength(), 10);
    EXPECT_EQ(plain.m_nRate, 25000);
    EXPECT_EQ(plain.GetDisplayName(), "test WIPE") << "no alias: the tool name";
    EXPECT_TRUE(plain.m_transition == transition);

    transition.m_strAlias = "Mine";
    // The default length is global, so it is put back to 10 as soon as the clip is made. A default
    // of 0 still gives a clip of one frame.
    SetDefaultTransitionLength(0);
    CPaneTransition named(transition, 15000);
    SetDefaultTransitionLength(10);
    EXPECT_EQ(named.GetDisplayName(), "Mine");
    EXPECT_EQ(named.GetLength(), 1);
}

TEST_F(PaneTransitionTest, RendersInsideTheClipAndClearsOutside)
{
    CPaneTransition* clip = Placed(20, 11);
    CImage a(CSize(10, 2)), b(CSize(10, 2)), out(CSize(10, 2));
    Fill(a, 10);
    Fill(b, 200);
    // 77 is neither black nor a value of either source, so the output tells drawn, cleared and
    // untouched apart.
    Fill(out, 77);
    // The frame counts from the clip's start, and progress is frame x 10000 / (length - 1), here 5
    // x 10000 / 10 = 5000. Dividing by length - 1 lets the last frame reach the full 10000.
    clip->Render(5.0, &a, &b, &out, TRUE);
    EXPECT_EQ(tool->lastProgress, 5000);
    EXPECT_EQ(out.GetRow(1)[0], 200);
    EXPECT_EQ(out.GetRow(1)[29], 10);

    Fill(out, 77);
    clip->Render(11.0, &a, &b, &out, TRUE);
    EXPECT_EQ(Bytes(out), std::vector<BYTE>(Bytes(out).size(), 0)) << "one past the end is black";
    clip->SetVisible(FALSE);
    Fill(out, 77);
    clip->Render(0.0, &a, &b, &out, TRUE);
    EXPECT_EQ(out.GetRow(0)[0], 0) << "a hidden clip renders black";

    clip->SetVisible(TRUE);
    clip->m_transition.m_params.m_strToolName = "Gone";
    Fill(out, 77);
    clip->Render(3.0, &a, &b, &out, TRUE);
    EXPECT_EQ(Bytes(out), std::vector<BYTE>(Bytes(out).size(), 77)) << "a missing tool leaves the output";
}

TEST_F(PaneTransitionTest, OwnPictureIsTheSamplesHalfWay)
{
    CPaneTransition* clip = Placed(0, 10);
    CImage out(CSize(64, 48));
    // Frame 9 is asked for, yet the picture shows step 10 / 2 = 5, which gives 5 x 10000 / 9 =
    // 5555 with the fraction cut off.
    clip->GetFrame(9.0, &out, FALSE);
    EXPECT_EQ(tool->lastProgress, 5555) << "position 5 of 10 frames";
    CImage a(CImage(kSampleBitmapA), CSize(64, 48)), b(CImage(kSampleBitmapB), CSize(64, 48)), expected(CSize(64, 48));
    tool->RenderStep(&a, &b, 10, 5, clip->m_transition.m_params, &expected);
    EXPECT_EQ(Bytes(out), Bytes(expected));
}

TEST_F(PaneTransitionTest, TuneEditsAWorkingCopy)
{
    BaseClip(doc, 0, 2, 30);
    BaseClip(doc, 20, 0, 30);
    CPaneTransition* clip = Placed(20, 10);
    TransitionOptionsRequest shown;
    dialogs.options = [&](TransitionOptionsRequest& r) {
        // The request is copied out for the checks after the call. Its transition pointer is then
        // compared but not followed, since the working copy may be gone by that time.
        shown = r;
        r.transition->m_params.m_nAngle = 90;
        return FALSE;
    };
    EXPECT_FALSE(clip->Tune(&doc));
    EXPECT_EQ(clip->m_transition.m_params.m_nAngle, 0) << "Cancel changes nothing";
    EXPECT_EQ(shown.doc, &doc);
    EXPECT_FALSE(shown.aToB) << "the Vb clip starts first";
    EXPECT_EQ(shown.start, 20);
    EXPECT_EQ(shown.length, 10);
    EXPECT_NE(shown.transition, &clip->m_transition);

    dialogs.options = [&](TransitionOptionsRequest& r) {
        r.transition->m_params.m_nAngle = 90;
        return TRUE;
    };
    EXPECT_TRUE(clip->Tune(&doc));
    EXPECT_EQ(clip->m_transition.m_params.m_nAngle, 90);
}

TEST_F(PaneTransitionTest, TrimNeedsTwoBaseClips)
{
    CScriptedPrompter prompter;
    BaseClip(doc, 0, 0, 30);
    CPaneTransition* clip = Placed(20, 10);
    // The count shows that the refusal comes before the trimming dialog is opened.
    int calls = 0;
    dialogs.trimming = [&](TrimmingRequest&) { return ++calls, TRUE; };
    EXPECT_FALSE(clip->Trim(&doc));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Unable to apply trimming.\nMust have at least two clips.");
    EXPECT_EQ(calls, 0);
}

TEST_F(PaneTransitionTest, TrimHandsTheClipsInOrderOfTheirStarts)
{
    // The later clip is added first and on the lower strip, so neither insertion order nor strip
    // order would give the expected result.
    CPaneVideo* later = BaseClip(doc, 20, 0, 30, 7);
    CPaneVideo* earlier = BaseClip(doc, 0, 2, 30);
    CPaneTransition* clip = Placed(20, 10);
    TrimmingRequest shown;
    dialogs.trimming = [&](TrimmingRequest& r) { return shown = r, TRUE; };
    EXPECT_TRUE(clip->Trim(&doc));
    EXPECT_EQ(shown.transition, clip);
    EXPECT_EQ(shown.initialClip, earlier);
    EXPECT_EQ(shown.endClip, later);
    EXPECT_EQ(shown.start, 20);
    EXPECT_EQ(shown.length, 10);
    EXPECT_EQ(shown.endInPoint, 7);
    // 29 is the last frame of the transition, 20 + 10 - 1, and here also that of the earlier clip.
    EXPECT_EQ(shown.lastFrame, 29);

    dialogs.trimming = nullptr;
    EXPECT_FALSE(clip->Trim(&doc)) << "Cancel";
    clip->ShowInfo(&doc);
    EXPECT_EQ(dialogs.infoTemplates, std::vector<int>{296});
}

TEST_F(PaneTransitionTest, RecordFollowsTheVideoClipRecord)
{
    transition.m_strAlias = "Soft";
    transition.m_nToolIndex = 3;
    transition.m_params.m_nBorderSize = 4;
    CPaneTransition* clip = Placed(8, 12);
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    const auto own = ArchiveBytes([&](CArchive& ar) { clip->m_transition.Serialize(ar); });
    // Checked first because the comparison steps back own.size() bytes from the end. The
    // transition's own data must form the tail of the clip's record.
    ASSERT_GT(bytes.size(), own.size());
    EXPECT_TRUE(std::equal(own.begin(), own.end(), bytes.end() - ptrdiff_t(own.size())));
    CPaneTransition back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back.m_transition == clip->m_transition);
    EXPECT_EQ(back.GetStart(), 8);
    EXPECT_EQ(back.GetLength(), 12);

    std::unique_ptr<CPane> copy(clip->Clone());
    EXPECT_TRUE(static_cast<CPaneTransition*>(copy.get())->m_transition == clip->m_transition);
}

TEST_F(PaneTransitionTest, DirectionFollowsTheBaseClips)
{
    const struct {
        const char* what;
        int aStart, aLength, bStart, bLength;  // length 0: no clip
        BOOL aToB;
    } rows[] = {
        {"no base clips", 0, 0, 0, 0, TRUE},
        {"only Va", 0, 30, 0, 0, TRUE},
        {"only Vb", 0, 0, 0, 30, FALSE},
        {"Va starts first", 0, 30, 20, 30, TRUE},
        {"Vb starts first", 20, 30, 0, 30, FALSE},
        {"equal starts", 0, 40, 0, 40, FALSE},
        {"Va reaches the end only", 30, 10, 0, 40, FALSE},
        {"Va ends before the transition", 0, 10, 15, 40, FALSE},
    };
    for (const auto& r : rows) {
        CFrelDoc d(0);
        if (r.aLength) BaseClip(d, r.aStart, 0, r.aLength);
        if (r.bLength) BaseClip(d, r.bStart, 2, r.bLength);
        auto* t = new CPaneTransition(transition, 15000);
        // With no length set, the default of 10 applies and the transition covers 20 to 29. A base
        // clip counts when it overlaps that range: Va at 30 comes one frame too late and Va over 0
        // to 9 ends too early, so both rows go by Vb. When both count, the direction is A to B if
        // Va starts strictly earlier; equal starts give B to A.
        t->SetPosition(CPoint(20, 1));
        d.AddVideoClip(t);
        EXPECT_EQ(d.IsTransitionAToB(t), r.aToB) << r.what;
    }
    // A clip only in the bin is not beside the transition: only Vb is.
    CFrelDoc d(0);
    // If this hidden clip counted, Va at 0 would start before Vb at 10 and the answer would be
    // TRUE.
    BaseClip(d, 0, 0, 30)->SetVisible(FALSE);
    BaseClip(d, 10, 2, 30);
    auto* t = new CPaneTransition(transition, 15000);
    t->SetPosition(CPoint(20, 1));
    d.AddVideoClip(t);
    EXPECT_FALSE(d.IsTransitionAToB(t));
}
