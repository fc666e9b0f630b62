/*
 * Draws clips onto an in-memory strip and compares single pixels with colours and positions worked
 * out by hand. StripCanvas supplies the image, the drawing context ctx and the pixel reader At; a
 * test sets marks, selection or the update rectangle, calls DrawOnStrip and samples points on both
 * sides of each edge. CCellClip replaces the drawing with coloured thumbnails, to follow how cells
 * move from placeholder to cached bitmap over several passes.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "media/FrameBitmapCache.h"
#include "platform/gdi/DC.h"
#include "project/Groupper.h"
#include "project/TestClipsSupport.h"
#include "support/StripCanvas.h"

namespace {
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 400 x 60 strip with one clip covering it, cells of 80 pixels, one frame each.
struct Strip : testing::Test, StripCanvas {
    Strip() : StripCanvas(400, 60)
    {
        // In-point 10 and length 5 put the out-point at 15; five cells of 80 pixels fill the
        // 400-pixel strip.
        clip = MakeClip<CTestVideoClip>(0, 0, 10, 5);
        partner = MakeClip<CTestSoundClip>(0, 0, 10, 5);
    }
    std::unique_ptr<CPane> clip, partner;
};

TEST_F(Strip, ABookmarkIsATriangleInItsCell)
{
    clip->m_marks[2] = 12;  // two frames after the in-point: the cell at x 160
    clip->m_marks[3] = 10;  // on the in-point: not drawn
    clip->m_marks[4] = 15;  // on the out-point: not drawn
    clip->DrawOnStrip(ctx);
    // Corners (160, 30), (164, 60), (160, 60): filled cyan inside its outline.
    EXPECT_EQ(At(161, 57), kCyan);
    EXPECT_EQ(At(162, 57), kCyan);
    EXPECT_EQ(At(160, 45), kBlack);
    EXPECT_EQ(At(162, 20), kGrey);
    EXPECT_EQ(At(166, 57), kGrey);
    EXPECT_EQ(At(1, 57), kGrey);
    EXPECT_EQ(At(81, 57), kGrey);

    // A cell outside the update rectangle is not drawn.
    image.fill(QColor(128, 128, 128));
    ctx.update = CRect(0, 0, 150, 60);
    clip->DrawOnStrip(ctx);
    EXPECT_EQ(At(161, 57), kGrey);
}

TEST_F(Strip, GroupFramesLieSixAndSevenPixelsInsideThePaintedPart)
{
    struct Case {
        bool link;
        COLORREF outer, inner;
    } const cases[] = {{false, kWhite, kBlack}, {true, RGB(255, 0, 0), RGB(0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        image.fill(QColor(128, 128, 128));
        CGroupper* group = c.link ? new CGroupperAV : new CGroupper;
        group->Add(clip.get());
        group->Add(partner.get());
        // Sets the group's flag but leaves the clip's own flag clear, which is why no dotted frame
        // may appear at (99, 2) below.
        group->SetGroupSelected(TRUE);
        ctx.update = CRect(100, 0, 300, 60);  // frame from 96 to 304, then inset
        clip->DrawOnStrip(ctx);
        // Outer rectangle (102, 6)-(298, 54), inner (103, 7)-(297, 53).
        EXPECT_EQ(At(102, 30), c.outer);
        EXPECT_EQ(At(297, 30), c.outer);
        EXPECT_EQ(At(150, 6), c.outer);
        EXPECT_EQ(At(150, 53), c.outer);
        EXPECT_EQ(At(103, 30), c.inner);
        EXPECT_EQ(At(296, 30), c.inner);
        EXPECT_EQ(At(150, 7), c.inner);
        EXPECT_EQ(At(150, 52), c.inner);
        EXPECT_EQ(At(101, 30), kGrey);
        EXPECT_EQ(At(150, 30), kGrey);
        EXPECT_EQ(At(298, 30), kGrey);
        EXPECT_EQ(At(99, 2), kGrey);  // no selection frame: the clip's own flag is clear
        // Frees both clips from this group so that the next case can put them into a new one.
        group->Dissolve();
    }
}

TEST_F(Strip, ASelectedClipGetsADottedFrameTwoPixelsIn)
{
    clip->SetSelected(TRUE);
    ctx.update = CRect(100, 0, 300, 60);
    clip->DrawOnStrip(ctx);
    // (98, 2)-(302, 58), every other pixel.
    EXPECT_EQ(At(98, 2), kBlack);
    EXPECT_EQ(At(99, 2), kGrey);
    EXPECT_EQ(At(100, 2), kBlack);
    EXPECT_EQ(At(97, 2), kGrey);
    EXPECT_EQ(At(150, 30), kGrey);
}

// A clip with one thumbnail per cell, each a flat colour of its own made on demand.
class CCellClip : public CTestVideoClip {
public:
    using CTestVideoClip::CTestVideoClip;
    static COLORREF ColorOf(LONG key) { return RGB(40 * key, 200, 30); }
    void DrawOnStrip(const StripDrawContext& ctx) override
    {
        // One pass object serves every cell of a draw; it carries the limit of one new thumbnail
        // from cell to cell, so creating it inside the loop would lose the limit.
        ThumbnailPass pass;
        for (int f = 0; f < GetLength(); ++f) {
            const CRect cell(ctx.clip.left + ctx.cellWidth * f, ctx.clip.top, ctx.clip.left + ctx.cellWidth * (f + 1),
                             ctx.clip.top + ctx.stripHeight);
            DrawCellThumbnail(ctx, f, cell, kPlaceholder, pass, [this](CFrameBitmapCache& cache, LONG key, const CRect& c) {
                made.push_back(key);
                CBitmap bitmap;
                bitmap.CreateCompatibleBitmap(nullptr, c.Width(), c.Height());
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
                dc.SelectObject(&bitmap);
                dc.FillSolidRect(CRect(0, 0, c.Width(), c.Height()), ColorOf(key));
                // Taken out of dc before the cache receives it, since GDI allows a bitmap to be
                // selected into only one device context at a time.
                dc.SelectObject(nullptr);
                cache.AddBitmap(key, c, &bitmap);
            });
        }
    }
    static constexpr COLORREF kPlaceholder = RGB(250, 49, 5);
    std::vector<LONG> made;
};

TEST_F(Strip, MissingThumbnailsShowAFlatColourAndOneIsMadePerPass)
{
    CCellClip cells("/media/clip.avi", 15000);
    cells.m_marks[1] = 3;
    ctx.clip = CRect(0, 0, 240, 60);
    std::vector<CRect> pending;
    ctx.pPending = &pending;
    auto pass = [&] {
        pending.clear();
        cells.DrawOnStrip(ctx);
        std::vector<COLORREF> shown;
        for (int f = 0; f < 3; ++f) shown.push_back(At(80 * f + 40, 30));
        return shown;
    };
    const COLORREF ph = CCellClip::kPlaceholder;
    const COLORREF c0 = CCellClip::ColorOf(0), c1 = CCellClip::ColorOf(1), c2 = CCellClip::ColorOf(2);
    // The first pass makes the bitmap for key 0 but still shows the placeholder there; a new
    // bitmap appears one pass later. So three cells are pending at first, then two, and the fourth
    // pass is the first with none.
    EXPECT_EQ(pass(), (std::vector<COLORREF>{ph, ph, ph}));
    EXPECT_EQ(pending, (std::vector<CRect>{{0, 0, 80, 60}, {80, 0, 160, 60}, {160, 0, 240, 60}}));
    EXPECT_EQ(cells.made, (std::vector<LONG>{0}));
    EXPECT_EQ(pass(), (std::vector<COLORREF>{c0, ph, ph}));
    EXPECT_EQ(pending.size(), 2u);
    EXPECT_EQ(pass(), (std::vector<COLORREF>{c0, c1, ph}));
    EXPECT_EQ(pass(), (std::vector<COLORREF>{c0, c1, c2}));
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(cells.made, (std::vector<LONG>{0, 1, 2}));

    // Cells of another height start the cache afresh.
    ctx.stripHeight = 50;
    EXPECT_EQ(pass(), (std::vector<COLORREF>{ph, ph, ph}));
    EXPECT_EQ(cells.made.back(), 0);
    EXPECT_EQ(cells.m_cache.GetSize(), CSize(80, 50));
}
}
