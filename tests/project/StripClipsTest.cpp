#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <utility>
#include <vector>

#include "platform/framework/MenuCmdUI.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/gdi/DC.h"
#include "project/FrelDoc.h"
#include "project/PaneSound.h"
#include "project/PaneTransition.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kTransitionBody = RGB(128, 128, 192);
constexpr COLORREF kSoundBody = RGB(177, 78, 177);
constexpr COLORREF kEnvelopePoint = RGB(0, 255, 0);

// A picture clip that remembers the contexts it was asked to draw itself with.
class CRecordingClip : public CTestVideoClip {
public:
    using CTestVideoClip::CTestVideoClip;
    void DrawOnStrip(const StripDrawContext& ctx) override { drawn.push_back(ctx); }
    std::vector<StripDrawContext> drawn;
};

// Cells of 10 pixels holding 5 frames each, strips 20 pixels high: frame f lies at
// x = 2f, strip s at y = 20s while the view starts at strip 0.
struct Strips : testing::Test {
    Strips() : scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &app})
    {
        doc.m_nCellWidth = 10;
        doc.m_nFramesPerCell = 5;
        doc.m_nStripHeight = 20;
    }
    template <class Clip = CTestVideoClip>
    Clip* Video(int start, int strip, int length)
    {
        Clip* clip = MakeClip<Clip>(start, strip, 0, length).release();
        doc.AddVideoClip(clip);
        return clip;
    }
    // A sound clip with no file, drawn as its body, with an envelope of `points`.
    CPaneSound* Sound(int start, int strip, int length, std::vector<CPoint> points)
    {
        auto* clip = new CPaneSound;
        clip->m_marks[0] = 0;
        clip->m_marks[1] = DWORD(length);
        clip->m_nDisplayMode = 1;
        clip->SetPosition(CPoint(start, strip));
        clip->SetVisible(TRUE);
        for (CPoint p : points) clip->m_envelope.Add(p);
        doc.AddSoundClip(clip);
        return clip;
    }
    int HitAt(CPoint mouse, int firstStrip, BOOL video) const
    {
        return doc.HitTestClip(doc.PointToTimeStrip(mouse, firstStrip), mouse, video);
    }
    void AddCustomTransition(const char* alias)
    {
        auto transition = std::make_unique<CTransition>();
        transition->m_strAlias = alias;
        app.m_customTransitions.push_back(std::move(transition));
    }
    // The menus tracked so far as (id, text) rows, separators as (0, "-").
    std::vector<std::pair<UINT, CString>> Tracked(size_t index = 0) const
    {
        std::vector<std::pair<UINT, CString>> rows;
        if (index >= frame.m_trackedMenus.size()) return rows;
        const CMenu& menu = frame.m_trackedMenus[index];
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
            if (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_SEPARATOR) text = "-";
            rows.push_back({menu.GetMenuItemID(i), text});
        }
        return rows;
    }

    CScriptedMainFrameServices frame;
    CApplicationState app;
    CProjectServicesScope scope;
    CScriptedPrompter prompter;
    CFrelDoc doc{0};
};

TEST_F(Strips, HitTestingFindsEdgesBodyAndEnvelopePointsWhereTheyAreDrawn)
{
    Video(10, 2, 40);  // x 20..100 on Vb
    // Frames 0..19 on sound strip 1: the first point at (1, row middle), an inner
    // point at full level (top of the row) at x 21, the last point at x 37.
    Sound(0, 1, 20, {{0, 128}, {10, 256}, {18, 128}});
    struct Case {
        const char* what;
        CPoint mouse;
        int firstStrip;
        BOOL video;
        int kind;
    } const cases[] = {
        {"body", {60, 50}, 0, TRUE, 1},
        {"left edge", {29, 50}, 0, TRUE, 2},
        {"right edge", {91, 50}, 0, TRUE, 3},
        {"empty strip", {60, 10}, 0, TRUE, 0},
        {"past the clip", {110, 50}, 0, TRUE, 0},
        {"scrolled down two strips", {29, 10}, 2, TRUE, 2},
        {"inner envelope point", {21, 20}, 0, FALSE, 5},
        {"first envelope point, over the left edge", {1, 30}, 0, FALSE, 6},
        // With the view scrolled down, points are hit in the row they are drawn in.
        {"inner point, scrolled down", {21, 0}, 1, FALSE, 5},
        {"last point, scrolled down", {37, 10}, 1, FALSE, 6},
        {"sound body", {30, 15}, 1, FALSE, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(HitAt(c.mouse, c.firstStrip, c.video), c.kind) << c.what;

    // A horizontal scroll moves the edges with the clip: one cell is 10 pixels.
    EXPECT_EQ(HitAt(CPoint(15, 50), 0, TRUE), 0);
    doc.SetScrollPos(1);
    EXPECT_EQ(HitAt(CPoint(15, 50), 0, TRUE), 2);
    EXPECT_EQ(HitAt(CPoint(81, 50), 0, TRUE), 3);
}

TEST_F(Strips, SplitModeAndASelectionOfSeveralOverrideTheClipsAnswer)
{
    CPane* a = Video(10, 2, 40);
    CPane* b = Video(0, 0, 40);
    doc.SelectClip(a, TRUE);
    EXPECT_EQ(HitAt(CPoint(21, 50), 0, TRUE), 2);  // one selected: the edge
    doc.SelectClip(b, TRUE);
    EXPECT_EQ(HitAt(CPoint(21, 50), 0, TRUE), 1);  // two: any press moves them all
    EXPECT_EQ(HitAt(CPoint(150, 50), 0, TRUE), 0);
    doc.m_bSplitMode = TRUE;
    EXPECT_EQ(HitAt(CPoint(150, 50), 0, TRUE), 4);
}

TEST_F(Strips, TheStripsMenuFitsTheSideAndSetsTheInsertPoint)
{
    using Row = std::pair<UINT, CString>;
    doc.ShowVideoContextMenu(0, 30, 70, 0);  // frame 15 on strip 3
    EXPECT_EQ(doc.m_nInsertFrame, 15);
    EXPECT_EQ(doc.m_nInsertStrip, 3);
    EXPECT_TRUE(doc.m_bInsertVideo);
    EXPECT_TRUE(doc.m_bContextVideo);
    EXPECT_EQ(Tracked(0), (std::vector<Row>{{32781, "Insert &movie..."},
                                            {32790, "Insert &picture..."},
                                            {32793, "Insert picture &sequence..."},
                                            {32783, "Insert &text..."},
                                            {32856, "Insert pro&ject..."},
                                            {0, "-"},
                                            {32773, "&Add strip"},
                                            {32774, "&Remove strip"}}));

    doc.SetScrollPos(2);
    doc.ShowSoundContextMenu(0, 4, 25, 1);  // frame 10 + 2, strip 1 + 1
    EXPECT_EQ(doc.m_nInsertFrame, 12);
    EXPECT_EQ(doc.m_nInsertStrip, 2);
    EXPECT_FALSE(doc.m_bInsertVideo);
    EXPECT_FALSE(doc.m_bContextVideo);
    EXPECT_EQ(Tracked(1), (std::vector<Row>{{32789, "Insert s&ound..."},
                                            {32856, "Insert pro&ject..."},
                                            {0, "-"},
                                            {32773, "&Add strip"},
                                            {32774, "&Remove strip"}}));
}

TEST_F(Strips, TheOwnersUpdatePassEnablesRemoveStripForTheSideClicked)
{
    // One superimpose strip to remove, but only the one sound strip the project keeps.
    doc.m_nOverlayStrips = 1;
    doc.m_nSoundStrips = 1;
    frame.m_onTrackPopupMenu = [this](CMenu& menu) { UpdateMenuItems(menu, CCmdRouteChain({nullptr, &doc})); };
    doc.ShowVideoContextMenu(0, 0, 0, 0);
    doc.ShowSoundContextMenu(0, 0, 0, 0);
    ASSERT_EQ(frame.m_trackedMenus.size(), 2u);
    EXPECT_EQ(frame.m_trackedMenus[0].GetMenuState(32774, MF_BYCOMMAND), MF_STRING);
    EXPECT_EQ(frame.m_trackedMenus[1].GetMenuState(32774, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(frame.m_trackedMenus[1].GetMenuState(32773, MF_BYCOMMAND), MF_STRING);
}

TEST_F(Strips, TheTransitionStripOffersTheCustomTransitions)
{
    using Row = std::pair<UINT, CString>;
    doc.ShowVideoContextMenu(0, 10, 30, 0);  // strip Tr
    EXPECT_TRUE(frame.m_trackedMenus.empty());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "No custom transition defined.\nRun File - Preferences - Transitions\n"
                                           "Or drag-n-drop from Transition window.");

    AddCustomTransition("Wipe 0");
    AddCustomTransition("Cube");
    doc.ShowVideoContextMenu(0, 10, 10, 1);  // Tr again, the view scrolled down one strip
    EXPECT_EQ(doc.m_nInsertStrip, 1);
    EXPECT_EQ(Tracked(0), (std::vector<Row>{{32880, "Insert transition: Wipe 0"}, {32881, "Insert transition: Cube"}}));

    // The command range reaches the first 30 only.
    for (int i = 2; i < 32; ++i) AddCustomTransition("More");
    CMenu menu;
    EXPECT_TRUE(doc.BuildStripsMenu(TRUE, TRUE, menu));
    EXPECT_EQ(menu.GetMenuItemCount(), 30);
    EXPECT_EQ(menu.GetMenuItemID(29), 32909u);
    EXPECT_EQ(prompter.Messages().size(), 1u);
}

TEST_F(Strips, AClipsMenuActsAtTheFrameClicked)
{
    CPane* clip = Video(10, 2, 40);
    doc.SelectClip(clip, TRUE);
    // The owner updates the popup and the user picks "Mark in".
    frame.m_onTrackPopupMenu = [this](CMenu& menu) {
        const CCmdRouteChain chain({nullptr, &doc});
        UpdateMenuItems(menu, chain);
        EXPECT_EQ(menu.GetMenuState(32917, MF_BYCOMMAND), MF_STRING);
        chain.Route(32917);
    };
    doc.ShowVideoContextMenu(0, 50, 45, 0);  // frame 25 on Vb
    ASSERT_EQ(frame.m_trackedMenus.size(), 1u);
    const auto rows = Tracked(0);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front().first, 32784u);  // the clip's own commands first
    EXPECT_EQ(rows[rows.size() - 3].first, 32917u);
    EXPECT_EQ(rows.back().first, 32919u);
    EXPECT_EQ(clip->GetStart(), 25);
    EXPECT_EQ(clip->GetInPoint(), 15);
    EXPECT_EQ(clip->GetLength(), 25);
}

TEST_F(Strips, ClipsDrawInTheRowsAndCellsTheViewShows)
{
    auto* a = Video<CRecordingClip>(10, 0, 25);    // x 20..70 on Va
    auto* tiny = Video<CRecordingClip>(50, 3, 1);  // 2 pixels, widened to 4
    auto* hidden = Video<CRecordingClip>(0, 2, 10);
    hidden->SetVisible(FALSE);
    QImage image(200, 100, QImage::Format_RGB32);
    CDC dc(&image);
    std::vector<CRect> pending;
    StripDrawContext ctx;
    ctx.pDC = &dc;
    ctx.clientWidth = 200;
    ctx.update = CRect(0, 0, 200, 100);
    ctx.pPending = &pending;

    doc.DrawVideoClips(&ctx, 0);
    ASSERT_EQ(a->drawn.size(), 1u);
    ASSERT_EQ(tiny->drawn.size(), 1u);
    EXPECT_TRUE(hidden->drawn.empty());
    EXPECT_EQ(a->drawn[0].clip, CRect(20, 0, 70, 20));
    EXPECT_EQ(tiny->drawn[0].clip, CRect(100, 60, 104, 80));
    // The view's own fields reach the clip; the document's scale comes with it.
    EXPECT_EQ(a->drawn[0].pDC, &dc);
    EXPECT_EQ(a->drawn[0].pPending, &pending);
    EXPECT_EQ(a->drawn[0].clientWidth, 200);
    EXPECT_EQ(a->drawn[0].update, CRect(0, 0, 200, 100));
    EXPECT_EQ(a->drawn[0].framesPerCell, 5);
    EXPECT_EQ(a->drawn[0].cellWidth, 10);
    EXPECT_EQ(a->drawn[0].stripHeight, 20);

    // Scrolled right one cell and down three strips: only strip 3 shows, in row 0.
    doc.SetScrollPos(1);
    ctx.update = CRect(0, 0, 200, 100);
    doc.DrawVideoClips(&ctx, 3);
    EXPECT_EQ(a->drawn.size(), 1u);
    ASSERT_EQ(tiny->drawn.size(), 2u);
    EXPECT_EQ(tiny->drawn[1].clip, CRect(90, 0, 94, 20));

    // A clip outside the update rectangle is not asked to draw.
    doc.SetScrollPos(0);
    ctx.update = CRect(0, 0, 50, 100);
    doc.DrawVideoClips(&ctx, 0);
    EXPECT_EQ(a->drawn.size(), 2u);
    EXPECT_EQ(tiny->drawn.size(), 2u);
}

TEST_F(Strips, ThePictureOfTheStripsShowsBodiesSelectionAndEnvelope)
{
    CPane* transition = new CPaneTransition(CTransition(), 15000);
    transition->m_marks[0] = 0;
    transition->m_marks[1] = 20;
    transition->SetPosition(CPoint(10, 1));  // x 20..60, y 20..40
    transition->SetVisible(TRUE);
    doc.AddVideoClip(transition);
    doc.SelectClip(transition, TRUE);
    // On sound strip 1, shown in row 0 of a view scrolled down one strip.
    Sound(0, 1, 40, {{0, 128}, {20, 256}, {39, 128}});

    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    CDC dc(&image);
    StripDrawContext ctx;
    ctx.pDC = &dc;
    ctx.clientWidth = 200;
    ctx.update = CRect(0, 0, 200, 60);
    doc.DrawVideoClips(&ctx, 0);
    EXPECT_EQ(dc.GetPixel(40, 30), kTransitionBody);
    EXPECT_EQ(dc.GetPixel(22, 22), RGB(0, 0, 0));  // the dotted frame's first corner
    EXPECT_EQ(dc.GetPixel(40, 10), kGrey);
    EXPECT_EQ(dc.GetPixel(70, 30), kGrey);

    image.fill(QColor(128, 128, 128));
    ctx.update = CRect(0, 0, 200, 60);
    doc.DrawSoundClips(&ctx, 1);
    // Frame 20 at full level: the point's centre at x 40 + 1, the row's top.
    EXPECT_EQ(dc.GetPixel(41, 1), kEnvelopePoint);
    EXPECT_EQ(dc.GetPixel(60, 15), kSoundBody);
    EXPECT_EQ(dc.GetPixel(60, 30), kGrey);  // strip 2's row stays empty

    // With the project's sound off the sound strips stay as they are.
    image.fill(QColor(128, 128, 128));
    doc.m_bSoundOn = FALSE;
    doc.DrawSoundClips(&ctx, 1);
    EXPECT_EQ(dc.GetPixel(60, 15), kGrey);
}
}
