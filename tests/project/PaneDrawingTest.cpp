#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/DC.h"
#include "project/Groupper.h"
#include "project/TestClipsSupport.h"

namespace {
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 400 x 60 strip with one clip covering it, cells of 80 pixels, one frame each.
struct Strip : testing::Test {
    Strip() : image(400, 60, QImage::Format_RGB32), dc(&image)
    {
        image.fill(QColor(128, 128, 128));
        ctx.pDC = &dc;
        ctx.clientWidth = 400;
        ctx.framesPerCell = 1;
        ctx.cellWidth = 80;
        ctx.stripHeight = 60;
        ctx.clip = CRect(0, 0, 400, 60);
        ctx.update = CRect(0, 0, 400, 60);
        clip = MakeClip<CTestVideoClip>(0, 0, 10, 5);
        partner = MakeClip<CTestSoundClip>(0, 0, 10, 5);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    QImage image;
    CDC dc;
    StripDrawContext ctx;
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
}
