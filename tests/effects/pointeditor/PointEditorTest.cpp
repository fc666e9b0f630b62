/*
 * Exercises CPointEditor, whose points are held in units that divide each side of a rectangle into
 * 10000 parts and are converted to pixels and back. The tests set up an editor, pass it clicks,
 * drags and selections in units, and compare the returned index, the remaining points and the
 * selection. Repaint requests and mouse capture go through the owner interface, so a recording
 * owner shows what a call asked for. The drawing tests paint into a small image and read single
 * pixels back. A drag runs from BeginDrag through DragTo to EndDrag, and disabling the editor or
 * removing the points ends it too.
 */
#include "effects/pointeditor/PointEditor.h"
#include "platform/gdi/DC.h"
#include "platform/win/SysColors.h"

#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <stdexcept>
#include <vector>

namespace {

// Plays the window's part. The counters and rectangles add up until a test clears them, whereas
// captured holds just the present state: whether the mouse is held now, not how often it was
// taken.
struct RecordingOwner : IPointEditorOwner {
    void Invalidate() override { ++invalidated; }
    void InvalidateRect(const CRect& rect) override { rects.push_back(rect); }
    void UpdateWindow() override { ++updated; }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    int invalidated = 0;
    int updated = 0;
    std::vector<CRect> rects;
    bool captured = false;
};

std::vector<CPoint> Points(const CPointEditor& e) { return e.m_Points.GetPoints(); }

// An editor over `rect` with the given points and a recording owner.
struct Editor {
    // The owner is attached after the points are added, so its records start out empty and hold
    // only what the test itself causes. The editor then points at a member of this same object, so
    // an Editor must not be copied or moved.
    explicit Editor(CRect rect, std::vector<CPoint> points = {})
    {
        editor.m_rc = rect;
        for (CPoint p : points) editor.AddPoint(p.x, p.y);
        editor.m_pOwner = &owner;
    }
    CPointEditor editor;
    RecordingOwner owner;
};

// The expected values come from adding half the divisor before dividing by 10000. Half of a 201
// pixel side is 5000 * 201 + 5000 = 1010000, which gives 101 where bare truncation would give 100.
// The negative case is -5000 * 201 + 5000 = -1000000, giving -100. The rectangle's left and top
// are added last: 10 + 2500 * 100 / 10000 = 35.
TEST(PointEditor, UnitsToPixels)
{
    struct Case { CRect rc; CPoint units, pixels; };
    const Case cases[] = {
        {{0, 0, 201, 101}, {5000, 5000}, {101, 51}},
        {{0, 0, 201, 101}, {0, 0}, {0, 0}},
        {{0, 0, 201, 101}, {10000, 10000}, {201, 101}},
        {{10, 20, 110, 220}, {2500, 7500}, {35, 170}},
        // Rounding of a negative product truncates toward zero.
        {{0, 0, 201, 101}, {-5000, -100}, {-100, 0}},
        // Products beyond 32 bits.
        {{0, 0, 60000, 60000}, {50000, 10000}, {300000, 60000}},
    };
    for (const Case& c : cases) {
        CPointEditor e;
        e.m_rc = c.rc;
        EXPECT_EQ(e.UnitsToPixels(c.units), c.pixels) << c.units.x << "," << c.units.y;
    }
}

// The way back rounds too, now with half the side as the addend: (101 * 10000 + 100) / 201 is
// 5025, while truncation alone would give 5024. Pixel 100 comes back as 4975 and not 5000, because
// one pixel of this rectangle covers about 50 units, so a trip through pixels is not exact.
TEST(PointEditor, PixelsToUnits)
{
    struct Case { CRect rc; CPoint pixels, units; };
    const Case cases[] = {
        {{0, 0, 201, 101}, {100, 50}, {4975, 4950}},
        {{0, 0, 201, 101}, {101, 51}, {5025, 5050}},
        {{0, 0, 201, 101}, {201, 101}, {10000, 10000}},
        {{10, 20, 110, 220}, {35, 170}, {2500, 7500}},
        {{0, 0, 201, 101}, {-10, -1}, {-497, -98}},
        // An empty rectangle maps everything to 0 rather than dividing by zero.
        {{5, 5, 5, 5}, {40, 70}, {0, 0}},
    };
    for (const Case& c : cases) {
        CPointEditor e;
        e.m_rc = c.rc;
        EXPECT_EQ(e.PixelsToUnits(c.pixels), c.units) << c.pixels.x << "," << c.pixels.y;
    }
    CPointEditor e;
    e.m_rc = CRect(10, 20, 110, 220);
    // Both corners are converted relative to the rectangle's own corner, so the editor's rectangle
    // yields exactly the full range. In the next check 35 lies 25 of 100 pixels in and 70 lies 50
    // of 200 pixels down, hence 2500 for both.
    EXPECT_EQ(e.RectToUnits(e.m_rc), CRect(0, 0, 10000, 10000));
    EXPECT_EQ(e.RectToUnits(CRect(35, 70, 60, 170)), CRect(2500, 2500, 5000, 7500));
    e.AddPoint(2500, 7500);
    EXPECT_EQ(e.GetPointPixels(0), CPoint(35, 170));
    // The reverse of GetPointPixels: (60, 70) is 50 of 100 pixels across and 50 of 200 down, which
    // is stored as (5000, 2500).
    e.SetPointFromPixels(0, CPoint(60, 70));
    EXPECT_EQ(e.GetPoint(0), CPoint(5000, 2500));
}

// The reach is 6 * 10000 / 1000 = 60 units in x and 6 * 10000 / 500 = 120 in y, each axis being
// tested by itself. The limit is exclusive: 59 units away hits and 60 misses. Where two handles
// overlap, the lower index wins, as (5059, 5119) is in reach of both points and returns 0.
TEST(PointEditor, HitRadiusIsTheHandleInUnitsOfEachAxis)
{
    // 6 pixels: 60 units across, 120 down.
    Editor t({0, 0, 1000, 500}, {{5000, 5000}, {5030, 5000}});
    struct Case { CPoint p; int index; };
    const Case cases[] = {
        {{5000, 5000}, 0}, {{4941, 4881}, 0}, {{5059, 5119}, 0},
        {{5089, 5000}, 1},   // only the second point is near enough
        {{4940, 5000}, -1}, {{5000, 5120}, -1}, {{5090, 5000}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(t.editor.HitIndex(c.p), c.index) << c.p.x << "," << c.p.y;
    EXPECT_EQ(t.editor.HitPoint({5089, 5000}), &t.editor.m_Points.GetAt(1));
    EXPECT_EQ(t.editor.HitPoint({0, 0}), nullptr);

    // Without a rectangle there is no scale between pixels and units, so even a click exactly on a
    // point finds nothing.
    CPointEditor unmapped;
    unmapped.AddPoint(0, 0);
    EXPECT_EQ(unmapped.HitIndex({0, 0}), -1);
}

// InsertAtX returns the index of the left neighbour and puts the new point right after it, with y
// taken from the line between the two: at x 2000 that is 0 + 8000 * 2000 / 4000 = 4000. It returns
// -1 and changes nothing when x is already taken or lies outside the first and last points.
TEST(PointEditor, InsertAtXInterpolatesBetweenNeighbours)
{
    struct Case { int x; int result; CPoint inserted; };
    const Case cases[] = {
        {2000, 0, {2000, 4000}},
        {7000, 1, {7000, 5001}},  // 8000 + (-6000 * 3000 + 3000) / 6000, truncated toward zero
        {1, 0, {1, 2}},
        {4000, -1, {}},            // an existing point's x
        {0, -1, {}},               // the first point's x
        {-5, -1, {}},              // before the first point
        {10001, -1, {}},           // after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Editor t({0, 0, 100, 100}, {{0, 0}, {4000, 8000}, {10000, 2000}});
        // The last point is selected because each accepted insertion lands before it, so its index
        // must go from 2 to 3, while a refused one must leave it at 2.
        t.editor.Select(2);
        EXPECT_EQ(t.editor.InsertAtX(c.x), c.result);
        if (c.result < 0) {
            EXPECT_EQ(t.editor.m_Points.GetCount(), 3);
            EXPECT_EQ(t.editor.SelectedIndex(), 2);
            continue;
        }
        ASSERT_EQ(t.editor.m_Points.GetCount(), 4);
        EXPECT_EQ(t.editor.GetPoint(c.result + 1), c.inserted);
        // The selection stays on the same point.
        EXPECT_EQ(t.editor.SelectedIndex(), 3);
        EXPECT_EQ(t.editor.GetPoint(3), CPoint(10000, 2000));
    }
}

// DeleteSelected returns the index it removed, or -1 when nothing is selected or the selection is
// the first or last point. After a removal the selection steps to the point before, so deleting
// index 2 selects index 1; after a refusal it stays where it was.
TEST(PointEditor, DeleteSelectedKeepsTheEnds)
{
    const std::vector<CPoint> start = {{0, 0}, {3000, 100}, {6000, 200}, {10000, 300}};
    struct Case { int selected; int result; int selectedAfter; };
    const Case cases[] = {{-1, -1, -1}, {0, -1, 0}, {3, -1, 3}, {1, 1, 0}, {2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Editor t({0, 0, 100, 100}, start);
        t.editor.Select(c.selected);
        // Clears whatever the setup recorded, so the comparison below sees only the repaint caused
        // by the deletion, which covers the editor's whole rectangle.
        t.owner.rects.clear();
        EXPECT_EQ(t.editor.DeleteSelected(), c.result);
        EXPECT_EQ(t.editor.SelectedIndex(), c.selectedAfter);
        std::vector<CPoint> expected = start;
        if (c.result >= 0) {
            expected.erase(expected.begin() + c.result);
            EXPECT_EQ(t.owner.rects, std::vector<CRect>{CRect(0, 0, 100, 100)});
        }
        EXPECT_EQ(Points(t.editor), expected);
    }
    // Two points are both ends.
    Editor pair({0, 0, 100, 100}, {{0, 0}, {10000, 0}});
    pair.editor.Select(1);
    EXPECT_EQ(pair.editor.DeleteSelected(), -1);
}

// What counts is the angle at the click between the lines to the two ends of a segment. At (5000,
// 5700) the ends are 4000 across and 700 down, which makes about 160 degrees and is accepted; at
// 5800 it is about 157 and refused. Past an end, both lines point the same way and the angle is
// near zero. The result is the index of the segment's first point.
TEST(PointEditor, InsertOnSegmentAcceptsNearlyStraightAngles)
{
    // Pixels equal units over this rectangle; the handle radius is 6 units.
    const CRect rc(0, 0, 10000, 10000);
    struct Case { CPoint click; int result; };
    const Case cases[] = {
        {{5000, 5000}, 0},   // the middle of a segment 8000 units long
        {{5000, 5700}, 0},   // still within the angle
        {{5000, 5800}, -1},  // just outside it
        {{2000, 4990}, 0},
        {{9500, 5000}, -1},  // beyond the end, in line with it
        {{9003, 5002}, -1},  // on the end handle
        {{9000, 7000}, 1},   // the second segment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.click.x << "," << c.click.y);
        Editor t(rc, {{1000, 5000}, {9000, 5000}, {9000, 9000}});
        EXPECT_EQ(t.editor.InsertOnSegment(c.click), c.result);
        if (c.result < 0) {
            EXPECT_EQ(t.editor.m_Points.GetCount(), 3);
            EXPECT_EQ(t.editor.SelectedIndex(), -1);
        } else {
            // The new point sits at the click itself, not at the nearest spot on the segment, and
            // becomes the selection. A refused click selects nothing.
            EXPECT_EQ(t.editor.GetPoint(c.result + 1), c.click);
            EXPECT_EQ(t.editor.SelectedIndex(), c.result + 1);
        }
    }
}

TEST(PointEditor, InsertOnSegmentIgnoresTheClosingSegmentAndShortLists)
{
    // The click is the exact middle of the closing line from (9000, 9000) back to (1000, 1000),
    // and is seen at a right angle from the first and second segments, so only the closing line
    // could accept it.
    Editor closed({0, 0, 10000, 10000}, {{1000, 1000}, {9000, 1000}, {9000, 9000}});
    closed.editor.m_bClosed = TRUE;
    EXPECT_EQ(closed.editor.InsertOnSegment({5000, 5000}), -1);

    Editor single({0, 0, 10000, 10000}, {{1000, 1000}});
    EXPECT_EQ(single.editor.InsertOnSegment({5000, 5000}), -1);

    // Far-off points and clicks never overflow the products.
    Editor far({0, 0, 1, 1}, {{-2000000000, 0}, {2000000000, 0}, {2000000000, 2000000000}});
    EXPECT_EQ(far.editor.InsertOnSegment({1, 1}), 0);
    // This click is 5 units from the first point, well on its handle. The other points are
    // 4000000000 units away in x, a difference that needs more than 32 bits and whose square no
    // longer fits a signed 64-bit integer.
    EXPECT_EQ(far.editor.InsertOnSegment({-2000000000, 5}), -1);
}

// Each coordinate is held to 0 to 10000 on its own: 100 - 500 gives 0 and 9900 + 500 gives 10000.
// The last case takes the largest and smallest int, so 5000 + 2147483647 must be summed in a wider
// type before it is limited.
TEST(PointEditor, MoveSelectedByStaysWithinUnits)
{
    struct Case { CPoint start; int dx, dy; CPoint end; };
    const Case cases[] = {
        {{5000, 5000}, 100, -200, {5100, 4800}},
        {{100, 9900}, -500, 500, {0, 10000}},
        {{5000, 5000}, 2147483647, -2147483647 - 1, {10000, 0}},
    };
    for (const Case& c : cases) {
        Editor t({0, 0, 100, 100}, {c.start});
        t.editor.Select(0);
        t.editor.MoveSelectedBy(c.dx, c.dy);
        EXPECT_EQ(t.editor.GetPoint(0), c.end);
    }
    // Nothing is selected here, so the move has no target and the point stays.
    Editor none({0, 0, 100, 100}, {{5000, 5000}});
    none.editor.MoveSelectedBy(10, 10);
    EXPECT_EQ(none.editor.GetPoint(0), CPoint(5000, 5000));
}

// Runs the same drag with and without m_bFixedX; when it is set, x stays at 5000 throughout and
// only y follows the pointer. IsDragging is true over a handle as well as during a drag. Here 6
// pixels are 600 units, which is why (5100, 5100) counts as over the middle point.
TEST(PointEditor, DragMovesTheSelectedPointWithinUnits)
{
    for (BOOL fixedX : {FALSE, TRUE}) {
        SCOPED_TRACE(fixedX);
        Editor t({0, 0, 100, 100}, {{0, 5000}, {5000, 5000}, {10000, 5000}});
        t.editor.m_bFixedX = fixedX;
        EXPECT_FALSE(t.editor.IsDragging(0, {2000, 2000}));
        EXPECT_TRUE(t.editor.IsDragging(0, {5100, 5100}));  // over a handle

        EXPECT_EQ(t.editor.BeginDrag({5100, 4900}), 1);
        EXPECT_TRUE(t.owner.captured);
        EXPECT_EQ(t.editor.SelectedIndex(), 1);
        // The pointer is far from all the handles now, so this can only be true because of the
        // running drag.
        EXPECT_TRUE(t.editor.IsDragging(0, {0, 0}));

        // The point goes to the pointer's position itself; the 100 units by which it was grabbed
        // off centre are not kept. The following drags leave the range and stop at 0 and 10000.
        t.editor.DragTo({7000, 2000});
        EXPECT_EQ(t.editor.GetPoint(1), CPoint(fixedX ? 5000 : 7000, 2000));
        EXPECT_GE(t.owner.invalidated, 1);
        EXPECT_EQ(t.owner.updated, 1);
        t.editor.DragTo({-300, 12000});
        EXPECT_EQ(t.editor.GetPoint(1), CPoint(fixedX ? 5000 : 0, 10000));
        t.editor.DragTo({20000, -1});
        EXPECT_EQ(t.editor.GetPoint(1), CPoint(fixedX ? 5000 : 10000, 0));

        t.editor.EndDrag();
        EXPECT_FALSE(t.owner.captured);
        // With the drag ended, a further move must leave the point where the last one put it.
        t.editor.DragTo({3000, 3000});
        EXPECT_EQ(t.editor.GetPoint(1), CPoint(fixedX ? 5000 : 10000, 0));

        // A click off every handle starts nothing.
        EXPECT_EQ(t.editor.BeginDrag({2500, 2500}), -1);
        EXPECT_FALSE(t.editor.m_bDragging);
        EXPECT_FALSE(t.owner.captured);
    }
}

// Enable(FALSE) releases the capture and asks for one repaint, and a second identical call does
// neither. While disabled, hits and drags are refused.
TEST(PointEditor, DisabledEditorIgnoresTheMouse)
{
    Editor t({0, 0, 100, 100}, {{0, 5000}, {10000, 5000}});
    EXPECT_EQ(t.editor.BeginDrag({0, 5000}), 0);
    t.owner.rects.clear();

    // Disabling ends the running drag, so it cannot resume once enabled again.
    t.editor.Enable(FALSE);
    EXPECT_FALSE(t.owner.captured);
    EXPECT_EQ(t.owner.rects.size(), 1u);
    t.editor.Enable(FALSE);
    EXPECT_EQ(t.owner.rects.size(), 1u);  // no change, no repaint

    EXPECT_FALSE(t.editor.IsDragging(0, {0, 5000}));
    EXPECT_EQ(t.editor.BeginDrag({0, 5000}), -1);
    t.editor.DragTo({0, 0});
    EXPECT_EQ(t.editor.GetPoint(0), CPoint(0, 5000));

    t.editor.Enable(TRUE);
    // Enabling must not revive the drag that was under way before; only a new BeginDrag could move
    // the point.
    t.editor.DragTo({0, 0});
    EXPECT_EQ(t.editor.GetPoint(0), CPoint(0, 5000));
}

TEST(PointEditor, SelectionAndRemoveAll)
{
    Editor t({0, 0, 100, 100}, {{0, 0}, {10000, 0}});
    t.editor.Select(1);
    EXPECT_EQ(t.editor.SelectedIndex(), 1);
    // Index 2 is past the end of two points, so it clears the selection instead of failing. Both
    // Select calls ask for a full repaint.
    t.editor.Select(2);
    EXPECT_EQ(t.editor.SelectedIndex(), -1);
    EXPECT_EQ(t.owner.invalidated, 2);

    t.editor.SetPointY(1, 7000);
    EXPECT_EQ(t.editor.GetPoint(1), CPoint(10000, 7000));

    EXPECT_EQ(t.editor.BeginDrag({10000, 7000}), 1);
    // The drag begun just before refers to a point that is about to vanish, so RemoveAll has to
    // release the capture and clear the selection along with the points. Otherwise the DragTo
    // below would work on an index that no longer exists.
    t.editor.RemoveAll();
    EXPECT_EQ(t.editor.m_Points.GetCount(), 0);
    EXPECT_EQ(t.editor.SelectedIndex(), -1);
    EXPECT_FALSE(t.owner.captured);
    t.editor.DragTo({0, 0});  // nothing left to drag
    EXPECT_EQ(t.editor.DeleteSelected(), -1);
    EXPECT_THROW(t.editor.GetPoint(0), std::out_of_range);
}

// A 100 x 50 picture in one colour under an editor over all of it.
struct Canvas {
    // The second colour is the first with red, green and blue complemented: 0A becomes F5, 14
    // becomes EB and 1E becomes E1. Inverting a pixel twice therefore restores the ground.
    static constexpr QRgb kGround = 0xFF0A141E, kInverted = 0xFFF5EBE1;
    Canvas() : image(100, 50, QImage::Format_RGB32), dc(&image) { image.fill(kGround); }
    QRgb At(int x, int y) const { return image.pixel(x, y) | 0xFF000000u; }
    // Declared ahead of dc, which is built on this image's address and is destroyed before it.
    QImage image;
    CDC dc;
};

// In pixels the points are (0, 25), (50, 25) and (50, 0). The middle handle reaches 6 pixels to
// each side of 50, from 44 to 55, so 56 is ground again.
TEST(PointEditor, DrawInvertsTheLineAndPaintsTheHandles)
{
    Editor t({0, 0, 100, 50}, {{0, 5000}, {5000, 5000}, {5000, 0}});
    Canvas c;
    t.editor.Draw(&c.dc, TRUE);
    EXPECT_EQ(c.At(30, 25), Canvas::kInverted);  // on the first segment
    EXPECT_EQ(c.At(30, 24), Canvas::kGround);
    EXPECT_EQ(c.At(50, 15), Canvas::kInverted);  // on the second
    EXPECT_EQ(c.At(25, 13), Canvas::kGround);    // no closing line
    // Handles of side 12 centred on the points: black frame, white inside.
    EXPECT_EQ(c.At(44, 25), 0xFF000000u);
    EXPECT_EQ(c.At(47, 25), 0xFFFFFFFFu);
    EXPECT_EQ(c.At(54, 25), 0xFFFFFFFFu);
    EXPECT_EQ(c.At(55, 25), 0xFF000000u);
    EXPECT_EQ(c.At(56, 25), Canvas::kGround);
    // Drawing the line again takes it away.
    t.editor.m_nHandle = 0;
    t.editor.Draw(&c.dc, TRUE);
    EXPECT_EQ(c.At(30, 25), Canvas::kGround);

    // The selected handle: green in the active editor, the system's grey text colour in another.
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    t.editor.m_nHandle = 6;
    t.editor.Select(1);
    // A COLORREF keeps red in its lowest byte while a QRgb keeps blue there, so the grey is
    // rebuilt from its channels before it is compared.
    const struct {
        BOOL active;
        QRgb fill;
    } selections[] = {{TRUE, 0xFF00FF00u}, {FALSE, qRgb(GetRValue(grey), GetGValue(grey), GetBValue(grey))}};
    for (const auto& s : selections) {
        Canvas d;
        t.editor.Draw(&d.dc, s.active);
        EXPECT_EQ(d.At(50, 25), s.fill);
        EXPECT_EQ(d.At(2, 25), 0xFFFFFFFFu);
    }
}

// Pixel (30, 25) lies on the first segment, (25, 13) on the closing line from (50, 0) to (0, 25),
// and (2, 25) inside the first handle. Turning lines off keeps the handles, while a disabled
// editor paints nothing at all.
TEST(PointEditor, DrawStylesAndDisabledEditor)
{
    const CPoint triangle[] = {{0, 5000}, {5000, 5000}, {5000, 0}};
    struct Case {
        const char* what;
        BOOL closed, noLines, enabled;
        QRgb onSegment, onClosing;
    };
    const Case cases[] = {
        {"closed", TRUE, FALSE, TRUE, Canvas::kInverted, Canvas::kInverted},
        {"no lines", TRUE, TRUE, TRUE, Canvas::kGround, Canvas::kGround},
        {"disabled", TRUE, FALSE, FALSE, Canvas::kGround, Canvas::kGround},
    };
    for (const Case& k : cases) {
        Editor t({0, 0, 100, 50}, {triangle[0], triangle[1], triangle[2]});
        t.editor.m_bClosed = k.closed;
        t.editor.m_bNoLines = k.noLines;
        t.editor.Enable(k.enabled);
        Canvas c;
        t.editor.Draw(&c.dc, TRUE);
        EXPECT_EQ(c.At(30, 25), k.onSegment) << k.what;
        EXPECT_EQ(c.At(25, 13), k.onClosing) << k.what;
        EXPECT_EQ(c.At(2, 25), k.enabled ? 0xFFFFFFFFu : Canvas::kGround) << k.what;
    }

    // Points from a damaged file far off the picture: only what falls on it is drawn.
    Editor far({0, 0, 100, 50}, {{INT_MIN, 5000}, {INT_MAX, 5000}});
    // The ends convert to about 21 million pixels left and right of the picture, yet the line must
    // cross it from the first column to the last.
    Canvas c;
    far.editor.Draw(&c.dc, TRUE);
    EXPECT_EQ(c.At(0, 25), Canvas::kInverted);
    EXPECT_EQ(c.At(99, 25), Canvas::kInverted);

    // A clip that does not start at the corner: inside it the lines are whole, both
    // the one stepping right and the one stepping up; outside nothing changes.
    Editor clipped({0, 0, 100, 50}, {triangle[0], triangle[1], triangle[2]});
    // Handles would cover the line near (50, 25), from 44 to 55, and hide the pixels checked at x
    // 49 and y 24.
    clipped.editor.m_nHandle = 0;
    Canvas d;
    d.dc.IntersectClipRect(CRect(20, 10, 60, 40));
    clipped.editor.Draw(&d.dc, TRUE);
    // The checks stop at x 49 and y 24, one short of the corner the two segments share at (50,
    // 25). The clip's left and top edges, 20 and 10, belong to the inside.
    for (int x : {20, 30, 49}) EXPECT_EQ(d.At(x, 25), Canvas::kInverted) << x;
    for (int y : {10, 15, 24}) EXPECT_EQ(d.At(50, y), Canvas::kInverted) << y;
    EXPECT_EQ(d.At(19, 25), Canvas::kGround);
    EXPECT_EQ(d.At(50, 9), Canvas::kGround);
}

}  // namespace
