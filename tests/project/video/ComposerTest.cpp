/*
 * Checks how a document composes its strips into one picture, using clips of a single colour so
 * that a pixel tells which clip was shown. The clips record the times they are asked for, and a
 * simple transition tool switches from one picture to the other halfway. Strips 0 and 2 carry the
 * base pictures, strip 1 the transition between them, and strips from 3 upwards the superimposed
 * clips. The same clips then test field rendering, single-clip pictures and the preview window.
 */
#include <gtest/gtest.h>

#include "media/Image.h"
#include "project/FrelDoc.h"
#include "project/PaneTransition.h"
#include "project/services/ProjectServices.h"
#include "project/video/VideoClipsSupport.h"
#include "transitions/TransitionToolList.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0), kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200), kGreen = RGB(0, 180, 0);

// A picture clip of one colour; a half frame shows `halfColor`. It attaches its mask
// plane as picture clips do and remembers what it was asked for.
class CSolidClip : public CPaneVideo {
public:
    CSolidClip(COLORREF color, int start, int strip, int length) : m_color(color)
    {
        m_marks[1] = DWORD(length);
        SetPosition(CPoint(start, strip));
        SetVisible(TRUE);
    }
    void GetFrame(double t, CImage* out, BOOL effects) override
    {
        asked.push_back(t);
        lastEffects = effects;
        // A time with a fraction, such as 3.5, asks for the half frame; 3.0 gives the clip's main
        // colour.
        Fill(*out, t != int(t) ? halfColor : m_color);
        // The caller must get rid of this plane again: the tests expect the finished picture to
        // have no mask.
        AttachMaskPlane(out);
    }
    COLORREF m_color;
    COLORREF halfColor = kGreen;
    std::vector<double> asked;
    BOOL lastEffects = FALSE;
};

// Shows picture A below progress 5000 and B from there on; or draws nothing.
class CHalfTool : public CTransitionTool {
public:
    CHalfTool() { m_strName = "Half"; }
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters&, CImage* dst) override
    {
        progresses.push_back(progress);
        // Copies the whole pixel block at once, which requires both pictures to have the size and
        // stride of the output. Progress 5000 already shows B.
        if (!drawNothing) std::memcpy(dst->GetBits(), (progress < 5000 ? a : b)->GetBits(), size_t(dst->GetStride()) * dst->GetHeight());
    }
    std::vector<int> progresses;
    bool drawNothing = false;
};

struct Composer : testing::Test {
    Composer()
    {
        auto owned = std::make_unique<CHalfTool>();
        // The plain pointer is taken before ownership moves to the list, so tests can still switch
        // the tool's behaviour.
        tool = owned.get();
        tools.Add(std::move(owned));
        SetTransitionToolList(&tools);
        // Written in lower case while the tool is called "Half": the transition is only drawn if
        // the lookup ignores case.
        transition.m_params.m_strToolName = "half";
    }
    // Runs before the members are destroyed, so the global pointer never refers to a dead list.
    ~Composer() override { SetTransitionToolList(nullptr); }

    CSolidClip* Solid(COLORREF color, int start, int strip, int length)
    {
        auto* clip = new CSolidClip(color, start, strip, length);
        doc.AddVideoClip(clip);
        return clip;
    }
    CPaneTransition* Transition(int start, int length)
    {
        auto* clip = new CPaneTransition(transition, 15000);
        clip->SetLength(length);
        clip->SetPosition(CPoint(start, 1));
        clip->SetVisible(TRUE);
        doc.AddVideoClip(clip);
        return clip;
    }
    // The colour of frame `f` (every pixel must agree).
    COLORREF FrameColor(int f, BOOL fields = FALSE)
    {
        // Starts from a colour that no clip uses, so pixels the renderer leaves untouched show up.
        // Mixed pixels return white, which no test expects.
        Fill(out, RGB(1, 2, 3));
        doc.RenderFrame(f, &out, fields);
        EXPECT_EQ(out.m_pMask, nullptr);
        const COLORREF c = PixelAt(out, 0, 0);
        for (int y = 0; y < out.GetHeight(); ++y)
            for (int x = 0; x < out.GetWidth(); ++x)
                if (PixelAt(out, x, y) != c) return RGB(255, 255, 255);
        return c;
    }

    ClipEnvironment env;
    CTransitionToolList tools;
    CHalfTool* tool = nullptr;
    CTransition transition;
    CFrelDoc doc{0};
    CImage out{CSize(6, 4)};
};

TEST_F(Composer, TheBaseStripsAndTheirTransition)
{
    EXPECT_EQ(FrameColor(0), kBlack) << "nothing anywhere";
    CSolidClip* a = Solid(kRed, 0, 0, 30);
    // Lies on the same strip as the blue clip and covers its frames, but is hidden, so rendering
    // and lookup must both pass over it.
    CSolidClip* hiddenFirst = Solid(kGreen, 0, 2, 100);
    hiddenFirst->SetVisible(FALSE);
    CSolidClip* b = Solid(kBlue, 20, 2, 30);
    EXPECT_EQ(FrameColor(5), kRed);
    EXPECT_EQ(a->asked.back(), 5.0);
    EXPECT_TRUE(a->lastEffects);
    EXPECT_EQ(FrameColor(35), kBlue) << "Va first, else Vb";
    // Clips are asked in their own time: timeline frame 35 minus start 20 is 15.
    EXPECT_EQ(b->asked.back(), 15.0);
    EXPECT_EQ(doc.FindClipAt(CPoint(35, 2), TRUE), b);
    // The end is exclusive: 20 + 30 = 50 is the first frame after the clip.
    EXPECT_EQ(doc.FindClipAt(CPoint(50, 2), TRUE), nullptr);

    Transition(20, 10);  // Va starts first: from Va to Vb
    EXPECT_EQ(FrameColor(20), kRed);
    EXPECT_EQ(FrameColor(29), kBlue);
    // At frame 29 the transition needs both pictures, each at its own time: 29 - 0 = 29 and 29 -
    // 20 = 9.
    EXPECT_EQ(a->asked.back(), 29.0);
    EXPECT_EQ(b->asked.back(), 9.0);
    tool->drawNothing = true;
    EXPECT_EQ(FrameColor(25), kBlack) << "the output is cleared before the transition draws";
}

TEST_F(Composer, ATransitionsDirectionDecidesWhichPictureItStartsFrom)
{
    const struct {
        const char* what;
        int aStart, bStart;  // -1: no clip
        COLORREF first, last;
    } rows[] = {
        {"no base clips: black to black", -1, -1, kBlack, kBlack},
        {"only Vb: from Vb to black", -1, 0, kBlue, kBlack},
        {"only Va: from Va to black", 0, -1, kRed, kBlack},
        {"equal starts: from Vb to Va", 0, 0, kBlue, kRed},
        {"Vb first: from Vb to Va", 5, 0, kBlue, kRed},
    };
    for (const auto& r : rows) {
        doc.RemoveAllClips();
        if (r.aStart >= 0) Solid(kRed, r.aStart, 0, 40);
        if (r.bStart >= 0) Solid(kBlue, r.bStart, 2, 40);
        // Covers frames 10 to 19, so the two checks look at its first and last frame. A missing
        // base clip counts as black.
        Transition(10, 10);
        EXPECT_EQ(FrameColor(10), r.first) << r.what;
        EXPECT_EQ(FrameColor(19), r.last) << r.what;
    }
}

TEST_F(Composer, SuperimposeClipsGetTheirOwnFrameInBothFields)
{
    // Opens strips 3 and 4 for superimposed clips.
    doc.m_nOverlayStrips = 2;
    Solid(kRed, 0, 0, 200);
    CSolidClip* low = Solid(kBlue, 100, 3, 51);
    CSolidClip* high = Solid(kGreen, 0, 4, 1);
    struct Row {
        int frame, relative, progress;
    };
    for (BOOL fields : {FALSE, TRUE}) {
        // The 51 frames run from 100 to 150, so progress is the relative frame over 50: 25 * 10000
        // / 50 = 5000, and exactly 10000 on the last frame.
        for (const Row& r : {Row{100, 0, 0}, Row{125, 25, 5000}, Row{150, 50, 10000}}) {
            low->asked.clear();
            FrameColor(r.frame, fields);
            // With fields the clip is drawn once per field, both times at the whole frame and not
            // at a half frame as the base strips are.
            ASSERT_EQ(low->asked.size(), fields ? 2u : 1u) << r.frame;
            for (double t : low->asked) EXPECT_EQ(t, r.relative) << r.frame << " fields " << fields;
            EXPECT_EQ(low->ProgressAt(int(low->asked[0])), r.progress);
        }
    }
    // A one-frame clip is laid on at progress 0; the higher strip goes on last.
    high->asked.clear();
    low->asked.clear();
    FrameColor(0);
    ASSERT_EQ(high->asked.size(), 1u);
    // With one frame there is no last frame to move towards, so progress is 0.
    EXPECT_EQ(high->ProgressAt(0), 0);
    EXPECT_TRUE(low->asked.empty());
}

// Both field modes must give the same rows: even ones from time 3, red, and odd ones from the half
// frame, blue.
TEST_F(Composer, FieldsTakeTheEvenRowsFromTheFrameAndTheOddRowsFromTheHalfFrame)
{
    Solid(kRed, 0, 0, 20)->halfColor = kBlue;
    for (int mode : {1, 2}) {
        doc.m_nFieldsMode = mode;
        Fill(out, kBlack);
        doc.RenderFrame(3, &out, TRUE);
        EXPECT_EQ(out.m_pMask, nullptr);
        for (int y = 0; y < out.GetHeight(); ++y)
            for (int x = 0; x < out.GetWidth(); ++x) ASSERT_EQ(PixelAt(out, x, y), y % 2 ? kBlue : kRed) << y;
    }
}

TEST_F(Composer, OneClipsPictureAndThePreview)
{
    CSolidClip* a = Solid(kRed, 10, 0, 20);
    Fill(out, kBlue);
    doc.RenderClipAt(CPoint(12, 0), &out);
    EXPECT_EQ(PixelAt(out, 1, 1), kRed);
    EXPECT_EQ(a->asked.back(), 2.0);
    EXPECT_EQ(out.m_pMask, nullptr);
    // Nothing lies on strip 2, so the red picture left from the call before must be replaced by
    // black.
    doc.RenderClipAt(CPoint(12, 2), &out);
    EXPECT_EQ(PixelAt(out, 1, 1), kBlack);

    CScriptedMainFrameServices frame;
    // From here on the document reports to the scripted main frame, which counts and keeps the
    // pictures it is shown.
    CProjectServicesScope scope({&frame, nullptr, nullptr, nullptr, &env.dialogs, nullptr, nullptr});
    doc.SetCurrentTime(15);
    EXPECT_EQ(doc.GetCurrentFrame(), 15);
    EXPECT_EQ(frame.m_nShown, 0) << "no preview window";

    frame.m_bHasPreview = TRUE;
    // Differs from the 6 by 4 output used above, so the picture must be rendered at the preview's
    // own size.
    frame.m_previewSize = CSize(8, 6);
    doc.SetCurrentTime(16);
    ASSERT_EQ(frame.m_nShown, 1);
    ASSERT_NE(frame.m_pLastImage, nullptr);
    EXPECT_EQ(frame.m_pLastImage->GetWidth(), 8);
    EXPECT_EQ(frame.m_pLastImage->GetHeight(), 6);
    EXPECT_EQ(PixelAt(*frame.m_pLastImage, 3, 3), kRed);
    EXPECT_EQ(frame.m_strLastCaption, doc.FormatTime(16));
    EXPECT_EQ(frame.m_nNavigatorRefreshes, 1);

    // The one selected clip shows its own picture, even outside its span.
    doc.SelectClip(a, TRUE);
    frame.m_previewSize = CSize(4, 2);
    // The clip spans frames 10 to 29, yet being the only selected one it is asked for 40 - 10 =
    // 30, past its end.
    doc.SetCurrentTime(40);
    EXPECT_EQ(frame.m_pLastImage->GetWidth(), 4);
    EXPECT_EQ(a->asked.back(), 30.0);
    EXPECT_EQ(PixelAt(*frame.m_pLastImage, 1, 1), kRed);
}
}
