/*
 * Checks drawing into images and bitmaps pixel by pixel. The fixtures start with a white QImage,
 * draw through a CDC that points at it and compare the set of non-white pixels with the expected
 * set, so a stray pixel fails as surely as a missing one. Memory contexts draw into a selected
 * CBitmap instead and are read back through GetPixel or CopyDibBits. Rectangles exclude their
 * right and bottom edges. DIB data is 24-bit, blue first, in padded rows, and a positive height
 * puts the bottom row first in memory.
 */
#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <QImage>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(200, 30, 10);  // distinct channels catch swapped bytes

COLORREF PixelOf(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    // Rebuilt channel by channel because QRgb keeps red in its high bits and COLORREF in its low
    // ones, so raw values would not compare.
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Every pixel that is not white.
std::set<std::pair<int, int>> Marked(const QImage& image)
{
    // A pixel painted white can't be told from an untouched one, so the tests have to draw in
    // other colours to be seen here.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (PixelOf(image, x, y) != kWhite) out.insert({x, y});
    return out;
}

std::set<std::pair<int, int>> Area(const CRect& r)
{
    std::set<std::pair<int, int>> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.insert({x, y});
    return out;
}

// The same drawing on each supported memory layout.
class DCOnFormat : public ::testing::TestWithParam<QImage::Format> {
protected:
    void SetUp() override { image.fill(Qt::white); }
    // Members are built in order, so the image exists before dc takes its address. A fresh QImage
    // has undefined content, hence the fill in SetUp.
    QImage image{16, 12, GetParam()};
    CDC dc{&image};
};

TEST_P(DCOnFormat, FillSolidRectExcludesRightAndBottomAndSetsBackground)
{
    dc.FillSolidRect(CRect(2, 3, 6, 7), kRed);
    EXPECT_EQ(Marked(image), Area(CRect(2, 3, 6, 7)));
    EXPECT_EQ(PixelOf(image, 2, 3), kRed);
    // The last pixel inside, as right 6 and bottom 7 are excluded.
    EXPECT_EQ(dc.GetPixel(5, 6), kRed);
    EXPECT_EQ(dc.GetBkColor(), kRed);
}

TEST_P(DCOnFormat, FrameRectDrawsInsideBorder)
{
    dc.FrameRect(CRect(2, 3, 7, 8), CBrush(kRed));
    std::set<std::pair<int, int>> border = Area(CRect(2, 3, 7, 8));
    // Taking the inner 3 by 3 pixels from the 5 by 5 area leaves a border one pixel wide.
    for (const auto& p : Area(CRect(3, 4, 6, 7))) border.erase(p);
    EXPECT_EQ(Marked(image), border);
    EXPECT_EQ(PixelOf(image, 6, 7), kRed);
}

TEST_P(DCOnFormat, InvertRectTwiceRestores)
{
    dc.FillSolidRect(CRect(0, 0, 16, 12), RGB(0x12, 0x34, 0x56));
    dc.InvertRect(CRect(1, 1, 4, 4));
    // Inverting takes each channel from 255: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes
    // 0xA9. The pixel at (4, 4) is the excluded corner and keeps its colour.
    EXPECT_EQ(PixelOf(image, 1, 1), RGB(0xED, 0xCB, 0xA9));
    EXPECT_EQ(PixelOf(image, 4, 4), RGB(0x12, 0x34, 0x56));
    dc.InvertRect(CRect(1, 1, 4, 4));
    EXPECT_EQ(PixelOf(image, 1, 1), RGB(0x12, 0x34, 0x56));
}

// Covers 32-bit and 24-bit pixels, the latter with red and blue in either order.
INSTANTIATE_TEST_SUITE_P(Layouts, DCOnFormat,
                         ::testing::Values(QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied,
                                           QImage::Format_BGR888, QImage::Format_RGB888));

class DCTest : public ::testing::Test {
protected:
    void SetUp() override { image.fill(Qt::white); }
    QImage image{16, 12, QImage::Format_RGB32};
    CDC dc{&image};
};

struct LineCase {
    CPoint from, to;
    std::vector<std::pair<int, int>> pixels;
};

TEST_F(DCTest, LineLeavesItsEndPoint)
{
    // The start point is drawn and the end point is not: (1, 1) to (5, 1) gives four pixels, and a
    // line of no length gives none. Joined lines therefore don't draw their shared corner twice,
    // which matters when drawing inverts.
    const LineCase cases[] = {
        {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {{3, 2}, {3, 5}, {{3, 2}, {3, 3}, {3, 4}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {{6, 3}, {3, 6}, {{6, 3}, {5, 4}, {4, 5}}},
        {{4, 4}, {4, 4}, {}},
        // Partly outside: the visible part only.
        {{-2, 3}, {2, 3}, {{0, 3}, {1, 3}}},
        {{14, 1}, {18, 1}, {{14, 1}, {15, 1}}},
    };
    for (const LineCase& c : cases) {
        image.fill(Qt::white);
        dc.SelectPen(CPen(PS_SOLID, kRed));
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        const std::set<std::pair<int, int>> want(c.pixels.begin(), c.pixels.end());
        EXPECT_EQ(Marked(image), want) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // The position moves to the full end point even where that lies off the image, as (18, 1)
        // does.
        EXPECT_EQ(dc.GetCurrentPosition(), c.to);
    }
}

TEST_F(DCTest, LinesFarOutsideAreClippedWithoutWalkingThem)
{
    // The ends are 4,000,000,000 apart, more than a signed 32-bit int holds, so the clipping
    // arithmetic needs a wider type.
    dc.MoveTo(-2000000000, 3);
    dc.LineTo(2000000000, 3);
    dc.MoveTo(-2000000000, -2000000000);
    dc.LineTo(2000000000, 2000000000);
    std::set<std::pair<int, int>> want = Area(CRect(0, 3, 16, 4));
    // The diagonal is visible from (0, 0) to (11, 11), where the 12 rows end.
    for (int i = 0; i < 12; ++i) want.insert({i, i});
    EXPECT_EQ(Marked(image), want);
}

TEST_F(DCTest, InvertingLinesTakeThemselvesAwayWhenDrawnAgain)
{
    image.setPixel(2, 1, qRgb(10, 20, 30));
    dc.SelectPen(CPen(PS_SOLID, kRed));
    // SetROP2 returns the mode it replaces, here the default. R2_NOT inverts what is on the image,
    // so the red of the pen plays no part: (10, 20, 30) becomes (245, 235, 225).
    EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 1), qRgb(245, 235, 225));
    EXPECT_EQ(image.pixel(5, 1), qRgb(255, 255, 255));
    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    EXPECT_EQ(image.pixel(2, 1), qRgb(10, 20, 30));
    EXPECT_TRUE(Marked(image).count({2, 1}));
    // The one pixel coloured by the test is whitened, so an empty set proves that the rest of the
    // line came back as it was.
    image.setPixel(2, 1, qRgb(255, 255, 255));
    EXPECT_TRUE(Marked(image).empty());
}

TEST_F(DCTest, NullPenMovesWithoutDrawing)
{
    dc.SelectPen(CPen(PS_NULL, kRed));
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    EXPECT_TRUE(Marked(image).empty());
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10, 0));
}

TEST_F(DCTest, DottedPenDrawsEveryOtherPixelFromTheFirstPoint)
{
    // Steps are counted from the start point and the even ones drawn, so reversing a line moves
    // its dots. From x = -3, steps 0 and 2 fall off the image, and steps 4 and 6 show at x = 1 and
    // 3.
    const LineCase cases[] = {
        {{1, 1}, {6, 1}, {{1, 1}, {3, 1}, {5, 1}}},
        {{6, 2}, {1, 2}, {{6, 2}, {4, 2}, {2, 2}}},
        {{0, 0}, {4, 4}, {{0, 0}, {2, 2}}},
        // Clipping keeps the rhythm of the whole line: (-3, 3) is an "on" step.
        {{-3, 3}, {4, 3}, {{1, 3}, {3, 3}}},
    };
    for (const LineCase& c : cases) {
        image.fill(Qt::white);
        dc.SelectPen(CPen(PS_DOT, kRed));
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        const std::set<std::pair<int, int>> want(c.pixels.begin(), c.pixels.end());
        EXPECT_EQ(Marked(image), want) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }

    // A rectangle's outline runs clockwise from its top left corner without
    // restarting at the corners: (2, 1)-(7, 5) has a 14-pixel border, 7 of them on.
    image.fill(Qt::white);
    dc.SelectPen(CPen(PS_DOT, kRed));
    dc.SelectBrush(CBrush::Hollow());
    dc.Rectangle(CRect(2, 1, 7, 5));
    // Steps 0, 2 and 4 fall on the top row, 6 on the right side, 8 and 10 on the bottom row going
    // left, and 12 on the left side going up.
    const std::set<std::pair<int, int>> frame = {{2, 1}, {4, 1}, {6, 1}, {6, 3}, {5, 4}, {3, 4}, {2, 3}};
    EXPECT_EQ(Marked(image), frame);

    // One row is a single dotted line; the brush still fills a dotted rectangle.
    image.fill(Qt::white);
    dc.Rectangle(CRect(1, 8, 6, 9));
    EXPECT_EQ(Marked(image), (std::set<std::pair<int, int>>{{1, 8}, {3, 8}, {5, 8}}));
    image.fill(Qt::white);
    dc.SelectBrush(CBrush(RGB(0, 0, 255)));
    dc.Rectangle(CRect(2, 1, 7, 5));
    // Step 1 of the outline is off. The brush fills the inside alone and must not show through the
    // gaps in the border.
    EXPECT_EQ(PixelOf(image, 3, 1), kWhite);
    EXPECT_EQ(PixelOf(image, 3, 2), RGB(0, 0, 255));
}

TEST_F(DCTest, RectangleOutlineWithPenInsideWithBrush)
{
    dc.SelectPen(CPen(PS_SOLID, RGB(0, 0, 255)));
    dc.SelectBrush(CBrush(kRed));
    dc.Rectangle(CRect(7, 6, 2, 1));  // normalised
    EXPECT_EQ(Marked(image), Area(CRect(2, 1, 7, 6)));
    EXPECT_EQ(PixelOf(image, 2, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 6, 5), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 3, 2), kRed);
    EXPECT_EQ(PixelOf(image, 5, 4), kRed);

    image.fill(Qt::white);
    dc.SelectPen(CPen(PS_NULL, 0));
    dc.Rectangle(CRect(2, 1, 7, 6));
    // With a null pen the rectangle loses a column and a row at the right and bottom: 4 by 4
    // pixels where a pen gives 5 by 5.
    EXPECT_EQ(Marked(image), Area(CRect(2, 1, 6, 5)));

    image.fill(Qt::white);
    dc.SelectPen(CPen(PS_SOLID, RGB(0, 0, 255)));
    dc.SelectBrush(CBrush::Hollow());
    dc.Rectangle(CRect(2, 1, 7, 6));
    EXPECT_EQ(PixelOf(image, 4, 3), kWhite);
    EXPECT_EQ(PixelOf(image, 6, 5), RGB(0, 0, 255));
}

TEST_F(DCTest, PolygonFillsPixelCentresAndOutlinesEveryEdge)
{
    const CPoint square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    dc.SelectPen(CPen(PS_NULL, 0));
    dc.SelectBrush(CBrush(kRed));
    dc.Polygon(square, 4);
    // A pixel is filled when its centre is inside: column 5 has its centre at 5.5, short of the
    // edge at 6, while column 6 is out.
    EXPECT_EQ(Marked(image), Area(CRect(2, 2, 6, 6)));

    image.fill(Qt::white);
    dc.SelectPen(CPen(PS_SOLID, RGB(0, 0, 255)));
    dc.Polygon(square, 4);
    // The outline runs through the corner points themselves and so adds column 6 and row 6 to the
    // fill.
    EXPECT_EQ(Marked(image), Area(CRect(2, 2, 7, 7)));
    EXPECT_EQ(PixelOf(image, 6, 6), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(image, 4, 4), kRed);

    // A bookmark-like triangle: its left column is filled down to the last row.
    image.fill(Qt::white);
    // The slanted edge is at x = 4 * (y - 4) / 6. In row 9 the centre line y = 9.5 meets it at
    // 3.67, so column 3 with its centre at 3.5 is filled; in row 5 it is at 1, well left of column
    // 3. Row 10 has its centre below the triangle.
    const CPoint triangle[] = {{0, 4}, {4, 10}, {0, 10}};
    dc.SelectPen(CPen(PS_NULL, 0));
    dc.Polygon(triangle, 3);
    EXPECT_EQ(PixelOf(image, 0, 9), kRed);
    EXPECT_EQ(PixelOf(image, 3, 9), kRed);
    EXPECT_EQ(PixelOf(image, 3, 5), kWhite);
    EXPECT_EQ(PixelOf(image, 0, 10), kWhite);
}

TEST_F(DCTest, ClipAndSavedStates)
{
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 16, 12));
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(CRect(4, 4, 10, 10));
    // Clips add up by intersection: 4 to 10 and 0 to 8 leave 4 to 8 on both axes.
    dc.IntersectClipRect(CRect(0, 0, 8, 8));
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(4, 4, 8, 8));
    dc.SelectPen(CPen(PS_SOLID, kRed));
    dc.FillSolidRect(CRect(0, 0, 16, 12), kRed);
    EXPECT_EQ(Marked(image), Area(CRect(4, 4, 8, 8)));

    EXPECT_TRUE(dc.RestoreDC(saved));
    // The saved state covers the pen as well as the clip, so the red pen selected since then gives
    // way to the default one.
    EXPECT_EQ(dc.GetPen(), CPen());
    dc.FillSolidRect(CRect(0, 0, 16, 12), kRed);
    EXPECT_EQ(Marked(image), Area(CRect(0, 0, 16, 12)));
    // The one saved state was used up above, so going back one level finds nothing.
    EXPECT_FALSE(dc.RestoreDC(-1));

    image.fill(Qt::white);
    dc.IntersectClipRect(CRect(0, 0, 2, 2));
    dc.IntersectClipRect(CRect(5, 5, 9, 9));  // disjoint: nothing left to draw on
    dc.FillSolidRect(CRect(0, 0, 16, 12), kRed);
    EXPECT_TRUE(Marked(image).empty());
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    EXPECT_TRUE(box.IsRectEmpty());
    // An empty clip differs from no clip: it blocks drawing until it is removed.
    dc.RemoveClip();
    dc.FillSolidRect(CRect(0, 0, 1, 1), kRed);
    EXPECT_EQ(Marked(image).size(), 1u);
}

// A bottom-up 24-bit DIB whose pixel (column c, memory row r) is blue 10r + c,
// green 100 + that, red 200 + that.
struct TestDib {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    TestDib(int width, int height)
    {
        // Rows are padded to a multiple of four bytes, so 3 pixels of 3 bytes take 12.
        const int64_t stride = DibStride24(width);
        header = DibHeader24(width, height, DWORD(stride * height));
        bits.assign(size_t(stride * height), 0);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                BYTE* p = &bits[size_t(r * stride + 3 * c)];
                // Bytes lie in blue, green, red order, while RGB takes red first, so Label names
                // the same colour with its arguments reversed. The labels stay distinct as long as
                // the image is small; the largest red value here, in a 5 by 4 image, is 200 + 30 +
                // 4 = 234.
                p[0] = BYTE(10 * r + c);
                p[1] = BYTE(100 + 10 * r + c);
                p[2] = BYTE(200 + 10 * r + c);
            }
    }
    static COLORREF Label(int c, int r) { return RGB(200 + 10 * r + c, 100 + 10 * r + c, 10 * r + c); }
};

TEST_F(DCTest, SetDIBitsToDevicePutsTheBottomRowLast)
{
    const TestDib dib(3, 2);
    // The result counts the rows set. Memory row 1 is the top of the picture and lands at y = 5,
    // with row 0 beneath it.
    EXPECT_EQ(dc.SetDIBitsToDevice(CPoint(4, 5), dib.header, dib.bits.data()), 2);
    EXPECT_EQ(PixelOf(image, 4, 5), TestDib::Label(0, 1));
    EXPECT_EQ(PixelOf(image, 6, 5), TestDib::Label(2, 1));
    EXPECT_EQ(PixelOf(image, 4, 6), TestDib::Label(0, 0));
    EXPECT_EQ(Marked(image), Area(CRect(4, 5, 7, 7)));

    // Partly off the image: the visible part only.
    image.fill(Qt::white);
    // Columns 0 and 1 fall left of the image and the lower row below it, so a single pixel
    // remains: column 2 of memory row 1.
    dc.SetDIBitsToDevice(CPoint(-2, 11), dib.header, dib.bits.data());
    EXPECT_EQ(Marked(image), Area(CRect(0, 11, 1, 12)));
    EXPECT_EQ(PixelOf(image, 0, 11), TestDib::Label(2, 1));
}

TEST_F(DCTest, DibCallsRefuseOtherKinds)
{
    TestDib dib(3, 2);
    // Copies the good header and changes one field, so that each refusal has a single cause.
    auto bad = [&](auto change) {
        BITMAPINFOHEADER h = dib.header;
        change(h);
        return h;
    };
    // The extreme sizes test the arithmetic: 1 << 30 pixels of 3 bytes exceed a signed 32-bit int,
    // and INT32_MIN has no positive counterpart. A negative width is refused, whereas a negative
    // height is a valid way to ask for top-down rows.
    const BITMAPINFOHEADER headers[] = {
        bad([](BITMAPINFOHEADER& h) { h.biBitCount = 32; }),
        bad([](BITMAPINFOHEADER& h) { h.biCompression = 1; }),
        bad([](BITMAPINFOHEADER& h) { h.biWidth = 0; }),
        bad([](BITMAPINFOHEADER& h) { h.biHeight = 0; }),
        bad([](BITMAPINFOHEADER& h) { h.biWidth = -3; }),
        bad([](BITMAPINFOHEADER& h) { h.biWidth = 1 << 30; }),
        bad([](BITMAPINFOHEADER& h) { h.biHeight = INT32_MIN; }),
    };
    for (const BITMAPINFOHEADER& h : headers) {
        EXPECT_EQ(dc.SetDIBitsToDevice(CPoint(0, 0), h, dib.bits.data()), 0);
        EXPECT_FALSE(dc.StretchDIBits(CRect(0, 0, 4, 4), h, dib.bits.data()));
        CBitmap section;
        EXPECT_FALSE(section.CreateDIBSection(h));
    }
    // A good header doesn't help without pixel data.
    EXPECT_EQ(dc.SetDIBitsToDevice(CPoint(0, 0), dib.header, nullptr), 0);
    EXPECT_TRUE(Marked(image).empty());
}

// Bytes of a DIB section as labels: memory row by memory row, column by column.
std::vector<std::vector<COLORREF>> SectionLabels(const CBitmap& section)
{
    std::vector<BYTE> bytes(section.GetDibBitsSize());
    // EXPECT is used because ASSERT would need a function that returns void.
    EXPECT_EQ(section.CopyDibBits(bytes.data(), bytes.size()), bytes.size());
    const CSize size = section.GetSize();
    const int64_t stride = DibStride24(size.cx);
    std::vector<std::vector<COLORREF>> rows;
    for (int r = 0; r < size.cy; ++r) {
        std::vector<COLORREF> row;
        for (int c = 0; c < size.cx; ++c) {
            const BYTE* p = &bytes[size_t(r * stride + 3 * c)];
            row.push_back(RGB(p[2], p[1], p[0]));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(DCStretch, StretchDIBitsMatchesRowsInMemoryOrder)
{
    const auto L = TestDib::Label;
    struct Case {
        int sw, sh, dw, dh;
        std::vector<std::vector<COLORREF>> want;  // by destination memory row
    };
    const Case cases[] = {
        // Enlarging: rows j*2/3 = 0,0,1; columns i*3/5 = 0,0,1,1,2.
        {3, 2, 5, 3,
         {{L(0, 0), L(0, 0), L(1, 0), L(1, 0), L(2, 0)},
          {L(0, 0), L(0, 0), L(1, 0), L(1, 0), L(2, 0)},
          {L(0, 1), L(0, 1), L(1, 1), L(1, 1), L(2, 1)}}},
        // Shrinking: rows j*4/2 = 0,2; columns i*5/2 = 0,2.
        {5, 4, 2, 2, {{L(0, 0), L(2, 0)}, {L(0, 2), L(2, 2)}}},
        // Same size: a plain copy.
        {2, 2, 2, 2, {{L(0, 0), L(1, 0)}, {L(0, 1), L(1, 1)}}},
    };
    for (const Case& c : cases) {
        const TestDib src(c.sw, c.sh);
        // Needed for its header alone, which gives the section its size.
        TestDib shape(c.dw, c.dh);
        CBitmap section;
        ASSERT_TRUE(section.CreateDIBSection(shape.header));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&section);
        // COLORONCOLOR drops or repeats whole source pixels instead of blending them, so the
        // results can be compared as exact labels.
        const int old = dc.SetStretchBltMode(COLORONCOLOR);
        // Source and section are both bottom-up, so the scaling counts from the bottom row. Going
        // from 2 rows to 3, the bottom row is the one repeated; StretchBlt below counts from the
        // top and repeats the top row.
        EXPECT_TRUE(dc.StretchDIBits(CRect(0, 0, c.dw, c.dh), src.header, src.bits.data()));
        dc.SetStretchBltMode(old);
        EXPECT_EQ(SectionLabels(section), c.want) << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh;
    }
}

TEST(DCStretch, StretchBltScalesTopDownBetweenBitmaps)
{
    // Declared before the contexts, so the bitmaps outlive the contexts they are selected into.
    CBitmap from, to;
    ASSERT_TRUE(from.CreateCompatibleBitmap(nullptr, 3, 2));
    ASSERT_TRUE(to.CreateCompatibleBitmap(nullptr, 6, 3));
    CDC src, dst;
    src.SelectObject(&from);
    dst.SelectObject(&to);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.FillSolidRect(CRect(x, y, x + 1, y + 1), RGB(10 * x, 100 + y, 7));
    EXPECT_TRUE(dst.StretchBlt(CRect(0, 0, 6, 3), &src, CRect(0, 0, 3, 2)));
    // Rows y*2/3 = 0,0,1 from the top; columns x*3/6 = 0,0,1,1,2,2.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dst.GetPixel(x, y), RGB(10 * (x / 2), 100 + (y == 2 ? 1 : 0), 7)) << x << "," << y;

    // Overlapping copy within one bitmap reads the pixels as they were.
    dst.BitBlt(CRect(1, 0, 6, 3), &dst, CPoint(0, 0));
    // The copy moves pixels one column right, so column 3 gets the old column 2, whose red is 10.
    // Copying in place from left to right would smear column 0 over the row.
    EXPECT_EQ(dst.GetPixel(1, 0), RGB(0, 100, 7));
    EXPECT_EQ(dst.GetPixel(3, 0), RGB(10, 100, 7));
    EXPECT_EQ(dst.GetPixel(5, 0), RGB(20, 100, 7));
}

TEST(DCBitmap, MemoryContextWithoutBitmapDrawsNothing)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.FillSolidRect(CRect(0, 0, 10, 10), kRed);
    dc.LineTo(5, 5);
    // With no surface to read, GetPixel gives the invalid colour, and the clip box comes back
    // empty in place of the values it held.
    EXPECT_EQ(dc.GetPixel(0, 0), COLORREF(-1));
    CRect box(1, 2, 3, 4);
    EXPECT_EQ(dc.GetClipBox(&box), NULLREGION);
    EXPECT_TRUE(box.IsRectEmpty());

    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, 0, 5));
    // This would be 10,000,000,000 pixels, more than a 32-bit count can hold.
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(nullptr, 100000, 100000));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 4, 4));
    // SelectObject returns the bitmap it replaces: null the first time, and &bitmap when it is
    // deselected at the end. The new bitmap starts out black.
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 4, 4));
    EXPECT_EQ(bitmap.CopyDibBits(nullptr, 0), 0u);
    EXPECT_EQ(dc.SelectObject(nullptr), &bitmap);
}

TEST(DCBitmap, DibSectionCopiesOutBottomUpOrTopDown)
{
    for (const LONG height : {2, -2}) {
        // A positive height asks for bottom-up rows and a negative one for top-down.
        const BITMAPINFOHEADER h = DibHeader24(1, height, 0);
        CBitmap section;
        ASSERT_TRUE(section.CreateDIBSection(h));
        CDC dc;
        dc.SelectObject(&section);
        dc.FillSolidRect(CRect(0, 0, 1, 1), RGB(1, 2, 3));  // the top row
        std::vector<BYTE> bytes(section.GetDibBitsSize(), 0xEE);
        // One pixel takes 3 bytes, padded to 4, and there are two rows.
        ASSERT_EQ(bytes.size(), 8u);
        EXPECT_EQ(section.CopyDibBits(bytes.data(), bytes.size()), 8u);
        // The order is blue, green, red, padding. The buffer was filled with 0xEE, so the zeros
        // show that the padding is copied as well.
        const std::vector<BYTE> top = {3, 2, 1, 0}, other = {0, 0, 0, 0};
        const std::vector<BYTE> first(bytes.begin(), bytes.begin() + 4), second(bytes.begin() + 4, bytes.end());
        // The painted top row comes second in memory for height 2 and first for height -2.
        EXPECT_EQ(first, height > 0 ? other : top);
        EXPECT_EQ(second, height > 0 ? top : other);
        // A short buffer gets only what fits.
        EXPECT_EQ(section.CopyDibBits(bytes.data(), 5), 5u);
    }
}

}  // namespace
