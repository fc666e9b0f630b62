// Text drawing. Glyph shapes differ between machines: only where text lands is checked.
#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <utility>

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);

// GoogleTest builds a new fixture object for each test, so the pixels, font and modes one test
// leaves behind do not reach the next.
class DCText : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt picks its platform plugin while the application object is constructed, so this has to
        // come first. A value already set outside wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // QGuiApplication keeps references to argc and argv, so they are static like the
        // application itself and outlive this function.
        static QGuiApplication app(argc, argv);
    }
    void SetUp() override
    {
        image.fill(Qt::white);
        dc.SelectFont(-12, "DejaVu Sans");
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kInk);
    }

    // The smallest rectangle holding every pixel that is not white.
    CRect Inked() const
    {
        // Starts inside out, so the first inked pixel sets all four edges. A lone pixel at (3, 4)
        // gives (3, 4, 4, 5), with right and bottom exclusive. A blank image leaves (200, 60, 0,
        // 0), which counts as empty.
        CRect r(image.width(), image.height(), 0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }

    // Must stay declared before dc: members are built in this order and destroyed in reverse, and
    // dc is given a pointer to the image.
    QImage image{200, 60, QImage::Format_RGB32};
    CDC dc{&image};
};

TEST_F(DCText, CalcRectMeasuresWithoutDrawing)
{
    const CSize extent = dc.GetTextExtent("Clip 1");
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
    // One pixel in size, so the measured right and bottom must really be written back, while left
    // and top stay at 5.
    CRect r(5, 5, 6, 6);
    EXPECT_EQ(dc.DrawText("Clip 1", r, DT_CALCRECT | DT_SINGLELINE), extent.cy);
    EXPECT_EQ(r, CRect(5, 5, 5 + extent.cx, 5 + extent.cy));

    CRect two(0, 0, 1, 1);
    // The "\r\n" pair counts as one break and the bare "\n" as another, which makes three lines.
    EXPECT_EQ(dc.DrawText("a\r\nb\nc", two, DT_CALCRECT), 3 * extent.cy);
    EXPECT_TRUE(Inked().IsRectEmpty());
}

TEST_F(DCText, VerticalCentringActsOnSingleLinesOnly)
{
    const int line = dc.GetTextExtent("Hg").cy;
    CRect r(10, 0, 190, 60);
    const int result = dc.DrawText("Hg", r, DT_SINGLELINE | DT_VCENTER);
    // The result is the distance from the rectangle's top to the text's bottom, not the line
    // height alone. A line of 14 gives top 23 and result 37.
    const int top = (60 - line) / 2;
    EXPECT_EQ(result, top + line);
    CRect ink = Inked();
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + line);
    EXPECT_GE(ink.left, 10);

    image.fill(Qt::white);
    // Without DT_SINGLELINE the centring flag has no effect and the text stays at the top, so its
    // ink ends where the centred line would begin.
    dc.DrawText("Hg", r, DT_VCENTER);
    ink = Inked();
    EXPECT_LT(ink.bottom, top + 1);
}

TEST_F(DCText, AlignmentAndClipping)
{
    const int width = dc.GetTextExtent("Label").cx;
    CRect r(20, 0, 180, 30);
    dc.DrawText("Label", r, DT_SINGLELINE | DT_CENTER);
    // The rectangle is 160 wide. A label of 34 would start at 20 + 63 = 83 and end by 117.
    const int left = 20 + (160 - width) / 2;
    EXPECT_GE(Inked().left, left);
    EXPECT_LE(Inked().right, left + width);

    // Clipped to the rectangle unless told otherwise.
    image.fill(Qt::white);
    CRect narrow(0, 0, 10, 30);
    dc.DrawText("A rather long label", narrow, DT_SINGLELINE);
    EXPECT_LE(Inked().right, 10);
    image.fill(Qt::white);
    dc.DrawText("A rather long label", narrow, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Inked().right, 10);
}

TEST_F(DCText, EndEllipsisKeepsTheTextInsideItsRectangle)
{
    const int dots = dc.GetTextExtent("...").cx;
    CRect r(0, 0, 60, 30);
    // DT_NOCLIP takes clipping out of play, so only shortening the text can keep the ink within 60
    // pixels.
    dc.DrawText("A rather long label for a small cell", r, DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS);
    const CRect ink = Inked();
    EXPECT_LE(ink.right, 60);
    EXPECT_GT(ink.Width(), dots);  // some of the text is left before the dots

    // Text that fits is drawn whole.
    image.fill(Qt::white);
    CRect wide(0, 0, 200, 30);
    dc.DrawText("Short", wide, DT_SINGLELINE | DT_END_ELLIPSIS);
    QImage whole = image.copy();
    image.fill(Qt::white);
    dc.DrawText("Short", wide, DT_SINGLELINE);
    EXPECT_EQ(image, whole);
}

TEST_F(DCText, OpaqueBackgroundFillsTheTextCells)
{
    const CSize extent = dc.GetTextExtent("Title");
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 0, 0));
    CRect r(30, 10, 190, 50);
    dc.DrawText("Title", r, DT_SINGLELINE);
    // Red pixels count as ink too, so this measures the filled background: it covers the text's
    // extent, not the whole of r.
    EXPECT_EQ(Inked(), CRect(30, 10, 30 + extent.cx, 10 + extent.cy));
    EXPECT_EQ(image.pixel(30, 10 + extent.cy - 1), qRgb(255, 0, 0));

    image.fill(Qt::white);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText("Title", r, DT_SINGLELINE);
    // The background colour is still red, so a pure red pixel here could only mean that
    // TRANSPARENT was ignored.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixel(x, y), qRgb(255, 0, 0));
}

TEST_F(DCText, FontHeightSignsFollowThePlatform)
{
    // A positive height is the whole cell; a negative one the character alone, so
    // the same number gives a taller cell.
    dc.SelectFont(20, "DejaVu Sans");
    const int cell = dc.GetTextExtent("X").cy;
    dc.SelectFont(-20, "DejaVu Sans");
    const int character = dc.GetTextExtent("X").cy;
    EXPECT_NEAR(cell, 20, 1);
    EXPECT_GT(character, cell);
    // SelectFont hands back the font it replaces. The next check also shows that selecting by
    // height and face equals selecting a CFont made from the same two values.
    const CFont old = dc.SelectFont(CFont(-8, "DejaVu Sans"));
    EXPECT_EQ(old, CFont(-20, "DejaVu Sans"));
    EXPECT_LT(dc.GetTextExtent("X").cy, character);
}

TEST_F(DCText, GreyTextOnADibSectionStaysGrey)
{
    // Every channel carries the same coverage: no coloured sub-pixel fringes.
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 160;
    h.biHeight = 60;
    h.biPlanes = 1;
    h.biBitCount = 24;
    CBitmap section;
    ASSERT_TRUE(section.CreateDIBSection(h));
    CDC memory;
    memory.SelectObject(&section);
    // White lies under the grey so that partly covered edge pixels blend to values between 90 and
    // 255; half coverage gives about 172 in each channel.
    memory.FillSolidRect(CRect(0, 0, 160, 60), RGB(255, 255, 255));
    memory.SelectFont(CFont(-30, "DejaVu Sans", FW_BOLD, true, false, false));
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(RGB(90, 90, 90));
    CRect r(4, 4, 160, 60);
    memory.DrawText("Wave", r, DT_NOCLIP);
    int between = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x) {
            const COLORREF c = memory.GetPixel(x, y);
            ASSERT_EQ(GetRValue(c), GetBValue(c));
            ASSERT_EQ(GetGValue(c), GetBValue(c));
            if (GetBValue(c) > 90 && GetBValue(c) < 255) ++between;
        }
    EXPECT_GT(between, 0);  // anti-aliased edges
}

TEST_F(DCText, WeightSlantAndLinesChangeTheDrawing)
{
    // Returns the ink and a copy of the picture. Ink adds up darkness, not pixels: a black pixel
    // counts 255, a half-covered one about 127. The image is cleared first so that calls do not
    // add to each other.
    auto draw = [&](const CFont& font) {
        image.fill(Qt::white);
        dc.SelectFont(font);
        CRect r(4, 4, 200, 60);
        dc.DrawText("Hello", r, DT_NOCLIP);
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ink += 255 - qBlue(image.pixel(x, y));
        return std::make_pair(ink, image.copy());
    };
    const auto [normal, plain] = draw(CFont(-24, "DejaVu Sans"));
    EXPECT_GT(draw(CFont(-24, "DejaVu Sans", FW_BOLD, false, false, false)).first, normal);
    // Slanting moves ink without having to add any, so the pictures are compared instead of the
    // sums.
    EXPECT_NE(draw(CFont(-24, "DejaVu Sans", FW_NORMAL, true, false, false)).second, plain);
    EXPECT_GT(draw(CFont(-24, "DejaVu Sans", FW_NORMAL, false, true, false)).first, normal);
    EXPECT_GT(draw(CFont(-24, "DejaVu Sans", FW_NORMAL, false, false, true)).first, normal);
    // Weight 0 is the normal weight.
    EXPECT_EQ(draw(CFont(-24, "DejaVu Sans", 0, false, false, false)).second, plain);
}

TEST_F(DCText, FacesComeThroughFontMatching)
{
    // A large size and a long string make small differences between faces add up to a different
    // width.
    auto width = [&](const char* face) {
        dc.SelectFont(CFont(-40, face));
        return dc.GetTextExtent("Titles and more").cx;
    };
    // Arial is served by its metric twin; a face nobody has by the default sans face.
    EXPECT_EQ(width("Arial"), width("Liberation Sans"));
    // Only widths are compared, so this shows equal metrics, not equal glyphs. The check after it
    // rules out two zero widths passing as a match.
    EXPECT_EQ(width("No Such Face 123"), width("DejaVu Sans"));
    EXPECT_GT(width("No Such Face 123"), 0);
}

}  // namespace
