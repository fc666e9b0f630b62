#include "platform/gdi/PlaneRasterizer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"

namespace {

// A small plane with a guard byte of padding on each row.
struct TestPlane {
    int width, height;
    bool bottomUp;
    std::vector<BYTE> bytes;
    TestPlane(int w, int h, bool up = false) : width(w), height(h), bottomUp(up), bytes(size_t((w + 1) * h), 0) {}
    CPlane8 Plane() { return {bytes.data(), width, height, width + 1, bottomUp}; }
    BYTE At(int x, int y) const
    {
        const int row = bottomUp ? height - 1 - y : y;
        return bytes[size_t(row * (width + 1) + x)];
    }
    // Rows from the top, '#' for a set pixel.
    std::vector<std::string> Picture() const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) row += At(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    bool PaddingClean() const
    {
        for (int r = 0; r < height; ++r)
            if (bytes[size_t(r * (width + 1) + width)] != 0) return false;
        return true;
    }
};

TEST(PlaneRasterizerTest, FillLeavesRightAndBottomEdgesAndTheOutlineAddsThem)
{
    const CPoint square[] = {{1, 1}, {1, 4}, {5, 4}, {5, 1}};
    CPlaneRasterizer r;
    TestPlane fill(7, 6);
    r.FillPolygon(fill.Plane(), square, 4, 9);
    EXPECT_EQ(fill.Picture(), (std::vector<std::string>{".......", ".####..", ".####..", ".####..", ".......", "......."}));
    EXPECT_EQ(fill.At(1, 1), 9);

    TestPlane both(7, 6);
    r.Polygon(both.Plane(), square, 4, 9, 9);
    EXPECT_EQ(both.Picture(), (std::vector<std::string>{".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."}));

    // Points count from the top row whichever way the plane lies in memory.
    TestPlane up(7, 6, true);
    r.Polygon(up.Plane(), square, 4, 9, 9);
    EXPECT_EQ(up.Picture(), both.Picture());
    EXPECT_EQ(up.bytes[size_t(4 * 8 + 1)], 9);  // row 1 from the top is memory row 4
    EXPECT_TRUE(fill.PaddingClean() && both.PaddingClean() && up.PaddingClean());
}

TEST(PlaneRasterizerTest, AlternateRuleAndDegenerateInput)
{
    CPlaneRasterizer r;
    // Twice round the same square: every row crosses each side twice, so the
    // alternate rule leaves it empty.
    const CPoint twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    TestPlane a(5, 5);
    r.FillPolygon(a.Plane(), twice, 8, 1);
    EXPECT_EQ(a.Picture(), TestPlane(5, 5).Picture());

    // Fewer than three points fill nothing; an unusable plane is left alone.
    const CPoint line[] = {{0, 0}, {4, 4}};
    r.FillPolygon(a.Plane(), line, 2, 1);
    EXPECT_EQ(a.Picture(), TestPlane(5, 5).Picture());
    r.Polygon(CPlane8{nullptr, 5, 5, 5, false}, twice, 4, 1, 1);
    r.Polygon(CPlane8{a.bytes.data(), 5, 5, 3, false}, twice, 4, 1, 1);
    EXPECT_EQ(a.Picture(), TestPlane(5, 5).Picture());
}

TEST(PlaneRasterizerTest, ExtremeCoordinatesAreClippedWithoutOverflow)
{
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    CPlaneRasterizer r;
    // Covers the whole plane.
    const CPoint huge[] = {{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}};
    TestPlane all(6, 4);
    r.Polygon(all.Plane(), huge, 4, 1, 1);
    EXPECT_EQ(all.Picture(), (std::vector<std::string>(4, "######")));
    EXPECT_TRUE(all.PaddingClean());

    // The diagonal through the plane's corners keeps its slope exactly: centres
    // left of it are inside, those on it (the right edge) are not.
    const CPoint wedge[] = {{-600000000, -600000000}, {600000000, 600000000}, {-600000000, 600000000}};
    TestPlane w(6, 6);
    r.FillPolygon(w.Plane(), wedge, 3, 1);
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"......", "#.....", "##....", "###...", "####..", "#####."}));
}

// The plane rasteriser and the device context must agree pixel for pixel.
TEST(PlaneRasterizerTest, MatchesTheDeviceContextOnRandomPolygons)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-6, 26), count(3, 6);
    CPlaneRasterizer r;
    for (int round = 0; round < 300; ++round) {
        const int n = count(rng);
        std::vector<CPoint> pts;
        for (int k = 0; k < n; ++k) pts.push_back(CPoint(coord(rng), coord(rng)));
        const bool outline = round % 2 == 0;

        QImage image(20, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc(&image);
        dc.SelectBrush(CBrush(RGB(0, 0, 0)));
        dc.SelectPen(outline ? CPen(PS_SOLID, RGB(0, 0, 0)) : CPen(PS_NULL, 0));
        dc.Polygon(pts.data(), n);

        TestPlane plane(20, 16, round % 3 == 0);
        if (outline) r.Polygon(plane.Plane(), pts.data(), n, 1, 1);
        else r.FillPolygon(plane.Plane(), pts.data(), n, 1);

        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(plane.At(x, y) != 0, qRed(image.pixel(x, y)) == 0)
                    << "round " << round << " pixel " << x << "," << y;
    }
}

}  // namespace
