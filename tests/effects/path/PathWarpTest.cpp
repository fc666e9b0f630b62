// The quadrilateral, the warp mask with its edges and the inverse warp of the
// picture and its planes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "effects/path/Path.h"
#include "media/Image.h"
#include "platform/framework/Exception.h"

namespace {

// One node and the geometry it must give. Corners are in frame pixels with y from the top, in the
// order top left, bottom left, bottom right, top right for an unturned picture. The lengths belong
// to the edges between corners 0-1, 2-3, 0-3 and 1-2.
struct QuadCase {
    const char* what;
    LONG angle, scale;
    CPoint position, anchor;
    std::array<CPoint, 4> quad;
    std::array<LONG, 4> lengths;
};

CPathParameters NodeOf(const QuadCase& c)
{
    CPathParameters n;
    n.m_nAngle = c.angle;
    n.m_nScale = c.scale;
    n.m_ptPosition = c.position;
    n.m_ptAnchor = c.anchor;
    return n;
}

// Leaves position and anchor at their defaults, which put the picture's middle on the frame's
// middle.
CPathParameters Centred(LONG angle, LONG scale)
{
    CPathParameters n;
    n.m_nAngle = angle;
    n.m_nScale = scale;
    return n;
}

BYTE MaskAt(const CPath& path, int x, int yFromTop)
{
    return path.m_pMaskBits[size_t(path.m_nMaskHeight - 1 - yFromTop) * size_t(path.m_nMaskStride) + size_t(x)];
}

// A picture whose pixels tell where they came from: blue = x, green = memory row,
// red = 7.
struct Picture {
    CImage image;
    std::vector<BYTE> mask, scale;

    Picture(int w, int h, bool planes = false) : image(CSize(w, h))
    {
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) Set(x, r, BYTE(x), BYTE(r), 7);
        if (planes) {
            // The image's own plane stride, not the width, sets the size, because MaskPlane and
            // ScalePlane step by it.
            const size_t size = size_t(image.m_nPlaneStride) * size_t(h);
            mask.resize(size);
            scale.resize(size);
            // Both factors are odd, so any 256 bytes in a row are all different and a sample taken
            // from a neighbour shows.
            for (size_t i = 0; i < size; ++i) {
                mask[i] = BYTE(i * 7);
                scale[i] = BYTE(i * 13 + 1);
            }
            image.m_pMask = mask.data();
            image.m_pScale = scale.data();
        }
    }
    // The planes belong to the vectors, so the image must let go of them before it is destroyed.
    ~Picture() { image.m_pMask = image.m_pScale = nullptr; }

    // Three bytes to a pixel, blue first; r is a memory row, not a line from the top.
    BYTE* At(int x, int r) { return image.GetRow(r) + 3 * x; }
    void Set(int x, int r, BYTE b, BYTE g, BYTE red)
    {
        BYTE* p = At(x, r);
        p[0] = b, p[1] = g, p[2] = red;
    }
    void Fill(BYTE b, BYTE g, BYTE r)
    {
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) Set(x, y, b, g, r);
    }
    std::array<BYTE, 3> Pixel(int x, int r) { return {At(x, r)[0], At(x, r)[1], At(x, r)[2]}; }
    BYTE MaskPlane(int x, int r) const { return mask[size_t(r) * size_t(image.m_nPlaneStride) + size_t(x)]; }
    BYTE ScalePlane(int x, int r) const { return scale[size_t(r) * size_t(image.m_nPlaneStride) + size_t(x)]; }
};

CPath PathWithOutframe(COLORREF colour)
{
    CPath path;
    for (auto& node : path.m_Nodes) node->m_crOutframe = colour;
    path.m_Nodes[1]->m_crOutframe = RGB(200, 200, 200);  // only the first node's colour counts
    return path;
}

// The order matters: the mask must have the frame's size before the quadrilateral is drawn into
// it, and Warp, which is given no frame, works from the corners, edges and mask left in the path.
void Draw(CPath& path, const CPathParameters& node, int w, int h)
{
    const CRect frame(0, 0, w, h);
    path.PrepareWarpMask(&frame);
    path.DrawWarpMask(node);
}

}  // namespace

// A position span of 10000 covers three frame widths: 5000 is the middle, x = 360, and 0 lies at
// -720, which puts a full-size picture at -1080 to -360. The anchor is the point of the picture
// placed there, so with anchor (0, 0) the top left corner lands on (360, 288).
TEST(PathWarp, QuadrilateralsAndEdges)
{
    // Turned rows are the formula's own doubles: at 90 degrees the cosine is not
    // quite 0, and 108 - 9e-15 truncates to 107.
    const QuadCase cases[] = {
        {"centred", 0, 100, {5000, 5000}, {5000, 5000}, {{{0, 0}, {0, 576}, {720, 576}, {720, 0}}}, {576, 576, 720, 720}},
        {"half size", 0, 50, {5000, 5000}, {5000, 5000}, {{{180, 144}, {180, 432}, {540, 432}, {540, 144}}},
         {288, 288, 360, 360}},
        {"far left", 0, 100, {0, 5000}, {5000, 5000}, {{{-1080, 0}, {-1080, 576}, {-360, 576}, {-360, 0}}},
         {576, 576, 720, 720}},
        {"anchor at a corner", 0, 50, {5000, 5000}, {0, 0}, {{{360, 288}, {360, 576}, {720, 576}, {720, 288}}},
         {288, 288, 360, 360}},
        {"quarter turn", 90, 50, {5000, 5000}, {5000, 5000}, {{{504, 107}, {216, 108}, {216, 468}, {504, 468}}},
         {288, 288, 361, 360}},
        {"30 degrees", 30, 50, {5000, 5000}, {5000, 5000}, {{{276, 73}, {132, 322}, {443, 502}, {587, 253}}},
         {287, 287, 359, 359}},
        {"half turn", 180, 100, {5000, 5000}, {5000, 5000}, {{{720, 576}, {720, 0}, {0, 0}, {0, 576}}},
         {576, 576, 720, 720}},
        {"scale 0", 0, 0, {5000, 5000}, {5000, 5000}, {{{360, 288}, {360, 288}, {360, 288}, {360, 288}}}, {0, 0, 0, 0}},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPath path;
        Draw(path, NodeOf(c), 720, 576);
        EXPECT_EQ(path.m_nMaskWidth, 720);
        EXPECT_EQ(path.m_nMaskHeight, 576);
        // Lengths are cut to whole numbers and come from the already truncated corners. At 30
        // degrees, corners (276,73) and (132,322) differ by 144 and 249, and the root of 82737 is
        // 287.6, so 287.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(path.m_ptQuad[k], c.quad[size_t(k)]) << "corner " << k;
            EXPECT_EQ(path.m_nEdgeLen[k], c.lengths[size_t(k)]) << "edge " << k;
        }
        const CPoint* q = path.m_ptQuad;
        // Edges 0 and 1 are the left and right sides and 2 and 3 the top and bottom of an unturned
        // picture. The warp measures its distances to these pairs.
        EXPECT_EQ(CPoint(path.m_nEdgeX[0], path.m_nEdgeY[0]), q[0] - q[1]);
        EXPECT_EQ(CPoint(path.m_nEdgeX[1], path.m_nEdgeY[1]), q[2] - q[3]);
        EXPECT_EQ(CPoint(path.m_nEdgeX[2], path.m_nEdgeY[2]), q[0] - q[3]);
        EXPECT_EQ(CPoint(path.m_nEdgeX[3], path.m_nEdgeY[3]), q[1] - q[2]);
    }
}

TEST(PathWarp, MaskFillLeavesRightAndBottomBoundariesOut)
{
    CPath path;
    Draw(path, Centred(0, 50), 720, 576);  // quad (180,144)-(540,432)
    EXPECT_EQ(path.m_nMaskStride, 720);
    // Each pair sits on either side of a boundary: column 180 is in and 179 out, column 539 is in
    // and 540 out.
    for (auto [x, y, expected] : {std::tuple{180, 144, 0}, {539, 431, 0}, {179, 200, 255}, {540, 200, 255},
                                  {300, 143, 255}, {300, 432, 255}, {0, 0, 255}}) {
        EXPECT_EQ(MaskAt(path, x, y), expected) << x << "," << y;
    }
    // The exact count also catches holes and stray pixels that the chosen points would miss.
    int inside = 0;
    for (int y = 0; y < 576; ++y)
        for (int x = 0; x < 720; ++x) inside += MaskAt(path, x, y) == 0;
    EXPECT_EQ(inside, 360 * 288);

    // Drawn again smaller in the same mask: nothing of the earlier quad stays.
    Draw(path, Centred(0, 0), 720, 576);
    // Scale 0 has no interior, so any value other than 255 is left from the first drawing.
    for (int y = 0; y < 576; y += 7)
        for (int x = 0; x < 720; x += 5) ASSERT_EQ(MaskAt(path, x, y), 255);

    // A new size remakes the mask, its stride padded to 4.
    Draw(path, Centred(0, 100), 5, 3);
    EXPECT_EQ(path.m_nMaskStride, 8);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(MaskAt(path, x, y), 0);
}

TEST(PathWarp, EdgesAreGreyOnlyForTurnsOtherThanRightAngles)
{
    // Negative turns are included, as -270 must count as a right angle just as 90 does.
    for (LONG angle : {0, 90, 180, -270, 45, 30, -45}) {
        CPath path;
        Draw(path, Centred(angle, 60), 96, 64);
        int grey = 0, inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                const BYTE m = MaskAt(path, x, y);
                grey += m != 0 && m != 255;
                inside += m == 0;
            }
        // Guards the grey counts: a mask with nothing drawn would also have no grey pixel.
        EXPECT_GT(inside, 0) << angle;
        if (angle % 90 == 0)
            EXPECT_EQ(grey, 0) << angle;
        else
            EXPECT_GT(grey, 0) << angle;
    }
}

TEST(PathWarp, DrawEdgeShadesBothSidesOfTheLine)
{
    CPath path;
    const CRect frame(0, 0, 8, 4);
    path.PrepareWarpMask(&frame);
    path.DrawEdge({0, 0}, {4, 1});
    // The mask holds 255 less the line's coverage. At column 1 the line lies a quarter pixel down,
    // so the upper pixel gets 192 and the lower 63, leaving 63 and 192 here. Column 5 is past the
    // end and untouched.
    const BYTE top[] = {0, 63, 127, 192, 255, 255};
    const BYTE second[] = {255, 192, 128, 63, 0, 255};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(MaskAt(path, x, 0), top[x]) << x;
        EXPECT_EQ(MaskAt(path, x, 1), second[x]) << x;
    }
    // Only ever lowered: drawing the same line again changes nothing.
    path.DrawEdge({0, 0}, {4, 1});
    EXPECT_EQ(MaskAt(path, 1, 0), 63);
}

namespace {

// The stepping as a plain walk over every step, for lines that start far out.
void ReferenceEdge(std::vector<int>& mask, int w, int h, CPoint a, CPoint b)
{
    // Points outside the frame are dropped one by one, so the walk may start anywhere. The minimum
    // lets an edge darken a pixel but never undo an earlier one.
    const auto plot = [&](int64_t x, int64_t y, int c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        int& m = mask[size_t(y * w + x)];
        m = std::min(m, 255 - c);
    };
    const int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    const int64_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    plot(a.x, a.y, 255);
    // Steps along the longer axis; an exact diagonal counts as steep and steps along y.
    const bool xMajor = dx > dy;
    const int64_t n = xMajor ? dx : dy, m = xMajor ? dy : dx;
    // d is how far the true line runs ahead of the plotted pixel on the minor axis, in units of
    // 1/(2n) pixel. Each step brings it back to between -n and n, half a pixel either way.
    int64_t d = 0, x = a.x, y = a.y;
    // For two equal points n is 0 and the loop does not run, so the division by n is never reached
    // with 0.
    for (int64_t i = 0; i < n; ++i) {
        // References to x and y, so that one loop serves both directions of stepping.
        int64_t& major = xMajor ? x : y;
        int64_t& minor = xMajor ? y : x;
        const int64_t minorStep = xMajor ? sy : sx;
        major += xMajor ? sx : sy;
        d += 2 * m;
        int64_t nb;
        if (d >= 2 * n) {
            // The line moved a whole pixel or more on the minor axis, and the second pixel to
            // shade is the one beyond the new position.
            minor += minorStep, d -= 2 * n, nb = minor + minorStep;
        } else if (d > n) {
            // The neighbour is the old position, so it must be read before minor moves. For the
            // line (0,0)-(4,1), step 3 has d = 6 > 4: y goes to 1, d becomes -2 and the neighbour
            // is row 0.
            nb = minor, minor += minorStep, d -= 2 * n;
        } else {
            nb = d > 0 ? minor + minorStep : minor - minorStep;
        }
        // Turns d into the neighbour's share of 255. With d = 2 and n = 4, q is 256 and c is 256 *
        // 255 >> 10 = 63; at half a pixel, q is 512 and c is 127.
        const int64_t q = 512 * d / n;
        const int c = int((std::abs(q) * 255) >> 10);
        plot(x, y, 255 - c);
        if (xMajor)
            plot(x, nb, c);
        else
            plot(nb, y, c);
    }
}

}  // namespace

TEST(PathWarp, DrawEdgeFromFarOutsideMatchesTheFullWalk)
{
    const int w = 40, h = 30;
    // Some lines appear in both directions, as the stepping starts from the first point and has to
    // keep its phase however far outside that lies.
    const std::pair<CPoint, CPoint> lines[] = {
        {{-5000, -37}, {50, 20}},   {{50, 20}, {-5000, -37}},  {{20, -9000}, {3, 45}},
        {{3, 45}, {20, -9000}},     {{-777, 900}, {60, -3}},   {{39, 0}, {0, 29}},
        {{-100, -100}, {100, 100}}, {{12345, 7}, {-12345, 22}},
    };
    for (auto [a, b] : lines) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " -> " << b.x << "," << b.y);
        CPath path;
        const CRect frame(0, 0, w, h);
        path.PrepareWarpMask(&frame);
        path.DrawEdge(a, b);
        std::vector<int> expected(size_t(w * h), 255);
        ReferenceEdge(expected, w, h, a, b);
        // Makes sure the line really crosses the frame; otherwise two blank masks would match and
        // prove nothing.
        int touched = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(MaskAt(path, x, y), expected[size_t(y * w + x)]) << x << "," << y;
                touched += expected[size_t(y * w + x)] != 255;
            }
        EXPECT_GT(touched, 0);
    }
}

// The two nodes of a new path stand at time 0 with x 0 and at time 10000 with x 10000. At 0 the
// picture covers -108 to -36 of a frame 72 wide, so none of it shows; at 5000 it is exactly
// centred. Apply is called without Draw, so it has to prepare the mask itself.
TEST(PathWarp, NewPathStartsOutsideAndFillsTheFrameHalfWay)
{
    for (BOOL smooth : {FALSE, TRUE}) {
        SCOPED_TRACE(smooth);
        CPath path = PathWithOutframe(RGB(10, 20, 30));
        const CRect frame(0, 0, 72, 56);

        Picture start(72, 56, true);
        path.Apply(0, &frame, &start.image, smooth);
        for (int r = 0; r < 56; ++r)
            for (int x = 0; x < 72; ++x) {
                ASSERT_EQ(start.Pixel(x, r), (std::array<BYTE, 3>{30, 20, 10}));
                ASSERT_EQ(start.MaskPlane(x, r), 255);
                ASSERT_EQ(start.ScalePlane(x, r), 255);
            }

        Picture middle(72, 56, true);
        // An untouched twin holds the expected planes, since Apply overwrites those of middle.
        const Picture before(72, 56, true);
        path.Apply(5000, &frame, &middle.image, smooth);
        for (int r = 0; r < 56; ++r)
            for (int x = 0; x < 72; ++x) {
                ASSERT_EQ(middle.Pixel(x, r), (std::array<BYTE, 3>{BYTE(x), BYTE(r), 7})) << x << "," << r;
                ASSERT_EQ(middle.MaskPlane(x, r), before.MaskPlane(x, r));
                ASSERT_EQ(middle.ScalePlane(x, r), before.ScalePlane(x, r));
            }
    }
}

TEST(PathWarp, HalfSizeMapsEachPixelBackToTwiceItsOffset)
{
    // Quad (18,14)-(54,42) in a 72 x 56 frame: frame pixel (x, r) inside shows
    // source pixel (2x - 36, 2r - 28), in both sampling modes (whole source pixels).
    for (BOOL smooth : {FALSE, TRUE}) {
        SCOPED_TRACE(smooth);
        CPath path = PathWithOutframe(RGB(1, 2, 3));
        Picture pic(72, 56, true);
        const Picture old(72, 56, true);
        Draw(path, Centred(0, 50), 72, 56);
        path.Warp(Centred(0, 50), &pic.image, smooth);
        for (int r = 0; r < 56; ++r)
            for (int x = 0; x < 72; ++x) {
                // The band 14 to 42 lies evenly in 56 rows, so it is the same counted from the top
                // or from the bottom.
                const bool inside = x >= 18 && x < 54 && r >= 14 && r < 42;
                if (inside) {
                    // Column 18 shows source column 0 and column 53 shows 70. These are whole
                    // pixels, so in smooth mode one sample has the full weight of 225 and comes
                    // back unchanged.
                    const int sx = 2 * x - 36, sr = 2 * r - 28;
                    ASSERT_EQ(pic.Pixel(x, r), (std::array<BYTE, 3>{BYTE(sx), BYTE(sr), 7})) << x << "," << r;
                    ASSERT_EQ(pic.MaskPlane(x, r), old.MaskPlane(sx, sr));
                    ASSERT_EQ(pic.ScalePlane(x, r), old.ScalePlane(sx, sr));
                } else {
                    ASSERT_EQ(pic.Pixel(x, r), (std::array<BYTE, 3>{3, 2, 1})) << x << "," << r;
                    ASSERT_EQ(pic.MaskPlane(x, r), 255);
                    ASSERT_EQ(pic.ScalePlane(x, r), 255);
                }
            }
    }
}

TEST(PathWarp, BilinearSamplesInSixteenthsThroughTheRoundingTable)
{
    // At scale 200 in an 8 x 8 frame, u = (x + 4) / 2 and v = (r + 4) / 2: pixel
    // (1, 1) lies half-way between source pixels 2 and 3 on both axes.
    Picture pic(8, 8);
    // Values pass 255 and wrap for the higher rows, but the four pixels used below, columns and
    // rows 2 and 3, hold 120, 130, 170 and 180.
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x) pic.Set(x, r, BYTE(10 * x + 50 * r), 0, 0);
    CPath path;
    Draw(path, Centred(0, 200), 8, 8);
    Picture nearest(8, 8);
    // Copied before the first Warp, which overwrites pic in place.
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x) nearest.Set(x, r, pic.Pixel(x, r)[0], 0, 0);

    path.Warp(Centred(0, 200), &pic.image, TRUE);
    path.Warp(Centred(0, 200), &nearest.image, FALSE);
    // Weights 49, 56, 56, 64 over 120, 130, 170, 180: (34200 + 112) / 225.
    EXPECT_EQ(pic.Pixel(1, 1)[0], 152);
    // Nearest mode drops the fraction: 2.5 becomes 2 on both axes, so this is source pixel (2, 2).
    EXPECT_EQ(nearest.Pixel(1, 1)[0], 120);
    EXPECT_EQ(pic.Pixel(0, 0)[0], 120);  // whole pixel (2, 2)
    EXPECT_EQ(pic.Pixel(2, 0)[0], 130);  // (3, 2)
}

TEST(PathWarp, TurnedUniformPictureBlendsItsEdgesIntoTheOutsideColour)
{
    for (LONG angle : {45, 90, 180, 30}) {
        for (BOOL smooth : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << angle << " smooth " << smooth);
            CPath path = PathWithOutframe(RGB(0, 100, 250));
            Picture pic(80, 60, true);
            // With one colour throughout, the sampled position cannot matter, and any difference
            // comes from the mask or the blending.
            pic.Fill(200, 40, 90);
            Draw(path, Centred(angle, 70), 80, 60);
            path.Warp(Centred(angle, 70), &pic.image, smooth);
            int grey = 0;
            for (int r = 0; r < 60; ++r)
                for (int x = 0; x < 80; ++x) {
                    const int m = path.m_pMaskBits[size_t(r) * size_t(path.m_nMaskStride) + size_t(x)];
                    // With mask 63 blue is (200 * 192 + 250 * 63) / 255 = 212. The outside colour
                    // has no red, so the last term has just the picture's share.
                    const std::array<BYTE, 3> expected = {BYTE((200 * (255 - m) + 250 * m) / 255),
                                                          BYTE((40 * (255 - m) + 100 * m) / 255), BYTE(90 * (255 - m) / 255)};
                    ASSERT_EQ(pic.Pixel(x, r), expected) << x << "," << r << " mask " << m;
                    // Edge pixels count as outside for the planes even where the picture still
                    // shows through.
                    if (m != 0) {
                        ASSERT_EQ(pic.MaskPlane(x, r), 255);
                    }
                    grey += m != 0 && m != 255;
                }
            EXPECT_EQ(grey > 0, angle % 90 != 0);
        }
    }
}

// At scale 0 all four corners meet in one point and the edge lengths are 0. The mask is 255
// throughout, so no pixel needs a coordinate worked out from them.
TEST(PathWarp, CollapsedQuadrilateralLeavesOnlyTheOutsideColour)
{
    CPath path = PathWithOutframe(RGB(9, 8, 7));
    Picture pic(40, 30, true);
    Draw(path, Centred(0, 0), 40, 30);
    path.Warp(Centred(0, 0), &pic.image, TRUE);
    for (int r = 0; r < 30; ++r)
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(pic.Pixel(x, r), (std::array<BYTE, 3>{7, 8, 9}));
            ASSERT_EQ(pic.MaskPlane(x, r), 255);
        }
}

TEST(PathWarp, PictureLargerThanTheMaskIsOutsideBeyondIt)
{
    CPath path = PathWithOutframe(RGB(5, 5, 5));
    Draw(path, Centred(0, 100), 20, 10);
    Picture pic(32, 24, true);
    path.Warp(Centred(0, 100), &pic.image, TRUE);
    // Column 25 is past the mask's 20 columns, and row 20 below is past its 10 rows.
    EXPECT_EQ(pic.Pixel(25, 5), (std::array<BYTE, 3>{5, 5, 5}));
    EXPECT_EQ(pic.Pixel(5, 20), (std::array<BYTE, 3>{5, 5, 5}));
    EXPECT_EQ(pic.MaskPlane(25, 5), 255);

    CPath unprepared;  // no mask yet: all of the picture is outside
    Picture other(8, 8);
    unprepared.Warp(Centred(0, 100), &other.image, FALSE);
    EXPECT_EQ(other.Pixel(3, 3), (std::array<BYTE, 3>{0, 0, 0}));
}

TEST(PathWarp, DamagedNodesStayWithinTheMask)
{
    const CRect frame(0, 0, 64, 48);
    // The largest LONG, used for scale, angle and coordinates so that results of the corner
    // arithmetic would not fit a 32-bit integer.
    const LONG big = 0x7FFFFFFF;
    const CPathParameters nodes[] = {[&] { auto n = Centred(45, big); return n; }(),
                                     [&] { auto n = Centred(-big, 300); n.m_ptPosition = {-big, big}; return n; }(),
                                     [&] { auto n = Centred(7, 100); n.m_ptAnchor = {-big, big}; n.m_ptCorner[2] = {big, -big}; return n; }()};
    // No bytes are compared here; each node has to get through drawing and both sampling modes
    // without an exception.
    for (const CPathParameters& node : nodes) {
        CPath path;
        Picture pic(64, 48, true);
        path.PrepareWarpMask(&frame);
        path.DrawWarpMask(node);
        path.Warp(node, &pic.image, TRUE);
        path.Warp(node, &pic.image, FALSE);
    }
    CPath path;
    const CRect huge(0, 0, 40000, 10);
    bool refused = false;
    try {
        path.PrepareWarpMask(&huge);
    } catch (CException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);

    // Planes whose rows are narrower than the picture are refused, not overrun.
    Draw(path, Centred(0, 100), 64, 48);
    Picture pic(64, 48, true);
    // Just the stride changes: 16 bytes to a row against 64 pixels. The refusal must come from
    // comparing stride and width, as the pointers and the buffers stay as they were.
    pic.image.m_nPlaneStride = 16;
    // The flag is still TRUE from the mask that was too wide and would hide a missing exception.
    refused = false;
    try {
        path.Warp(Centred(0, 100), &pic.image, FALSE);
    } catch (CException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}
