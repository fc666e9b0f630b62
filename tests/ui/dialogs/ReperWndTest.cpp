/*
 * Checks a small draggable marker whose place is a relative position of 0..10000 on both axes
 * within a bounds rectangle in its owner's pixels. Tests set the relative or the pixel position
 * and compare the other, or drag the marker with synthetic mouse events. The setters hand the
 * previous value back through their first argument.
 */
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "support/QtTestEnvironment.h"
#include "ui/dialogs/ReperWnd.h"

namespace {

// The bounds are 100 x 50 pixels from (10, 20), so one pixel is worth 100 units across and 200
// down. The messages of a drag are collected in order.
struct Owner {
    Owner()
    {
        window.resize(300, 200);
        marker.m_pOwner = &window;
        QObject::connect(&marker, &CReperWnd::reperMessage, [this](UINT message, UINT id) {
            messages.push_back(message);
            EXPECT_EQ(id, 1047u);
        });
        CRect old;
        marker.SetBoundsRect(old, CRect(10, 20, 110, 70));
        marker.Create(1047);
        window.show();
    }
    // Declared before the marker so that it is destroyed after it: a Qt parent deletes the
    // children it still has, and the marker is a member, not a heap object.
    QWidget window;
    CReperWnd marker;
    std::vector<UINT> messages;
};

void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(ReperWnd, RelativePositionsAreClampedAndPlaceTheMarkersCentre)
{
    struct Case {
        CPoint in, relative, pixel;
    };
    // Input is clamped first, then scaled with the fraction dropped: 3333 gives 10 + 3333 * 100 /
    // 10000 = 43, and 1 gives 20 + 1 * 50 / 10000 = 20.
    const Case cases[] = {
        {{12000, -5}, {10000, 0}, {110, 20}},
        {{5000, 5000}, {5000, 5000}, {60, 45}},
        {{0, 10000}, {0, 10000}, {10, 70}},
        {{3333, 1}, {3333, 1}, {43, 20}},
    };
    for (const Case& c : cases) {
        Owner o;
        CPoint old;
        o.marker.SetRelativePos(old, c.in);
        EXPECT_EQ(o.marker.GetRelativePos(), c.relative);
        EXPECT_EQ(o.marker.GetPixelPos(), c.pixel);
        EXPECT_EQ(o.marker.geometry(), QRect(c.pixel.x - 3, c.pixel.y - 3, 6, 6));
    }
}

TEST(ReperWnd, NewBoundsKeepTheRelativePositionAndReturnTheOldOnes)
{
    Owner o;
    CPoint oldPos;
    o.marker.SetRelativePos(oldPos, {2500, 5000});
    CRect oldBounds;
    o.marker.SetBoundsRect(oldBounds, CRect(0, 0, 400, 100));
    EXPECT_EQ(oldBounds.right, 110);
    EXPECT_EQ(o.marker.GetRelativePos(), CPoint(2500, 5000));
    // 2500 of 10000 across 400 pixels is 100, and half of 100 pixels is 50.
    EXPECT_EQ(o.marker.GetPixelPos(), CPoint(100, 50));
    o.marker.SetPixelPos(oldPos, {-40, 300});
    EXPECT_EQ(oldPos, CPoint(100, 50));
    EXPECT_EQ(o.marker.GetPixelPos(), CPoint(0, 100));
    EXPECT_EQ(o.marker.GetRelativePos(), CPoint(0, 10000));
}

TEST(ReperWnd, LargeBoundsComputeIn64BitsAndEmptyBoundsGiveZero)
{
    CReperWnd marker;
    CRect old;
    marker.SetBoundsRect(old, CRect(0, 0, 1000000, 400000));
    CPoint oldPos;
    marker.SetRelativePos(oldPos, {7000, 9999});
    // 7000 * 1000000 doesn't fit in 32 bits, so the product needs 64 bits before the division by
    // 10000.
    EXPECT_EQ(marker.GetPixelPos(), CPoint(700000, 399960));
    marker.SetPixelPos(oldPos, {999999, 1});
    // 999999 * 10000 / 1000000 is 9999.99 and drops to 9999; one pixel of 400000 drops to 0.
    EXPECT_EQ(marker.GetRelativePos(), CPoint(9999, 0));
    // A width and height of zero must not be used as divisors; the pixel position collapses to the
    // single point.
    marker.SetBoundsRect(old, CRect(50, 50, 50, 50));
    marker.SetPixelPos(oldPos, {80, 20});
    EXPECT_EQ(marker.GetPixelPos(), CPoint(50, 50));
    EXPECT_EQ(marker.GetRelativePos(), CPoint(0, 0));
    EXPECT_FALSE(marker.IsCreated());
}

TEST(ReperWnd, DraggingOutsideTheBoundsKeepsTheCentreOnTheBorder)
{
    Owner o;
    CPoint old;
    o.marker.SetRelativePos(old, {5000, 5000});
    // Moves without a press send nothing.
    Mouse(&o.marker, QEvent::MouseMove, {3, 3}, Qt::NoButton);
    EXPECT_TRUE(o.messages.empty());

    Mouse(&o.marker, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
    Mouse(&o.marker, QEvent::MouseMove, {13, 3}, Qt::LeftButton);  // owner (70, 45)
    // The marker's corner was at (57, 42), so local (13, 3) is (70, 45) in the owner, and (70 -
    // 10) * 100 gives 6000.
    EXPECT_EQ(o.marker.GetPixelPos(), CPoint(70, 45));
    EXPECT_EQ(o.marker.GetRelativePos(), CPoint(6000, 5000));
    Mouse(&o.marker, QEvent::MouseMove, {500, -500}, Qt::LeftButton);
    EXPECT_EQ(o.marker.GetPixelPos(), CPoint(110, 20));
    Mouse(&o.marker, QEvent::MouseButtonRelease, {3, 3}, Qt::NoButton);
    // A second release with no drag under way sends nothing, so one drop is expected.
    Mouse(&o.marker, QEvent::MouseButtonRelease, {3, 3}, Qt::NoButton);
    const std::vector<UINT> want = {WM_REPERMOVE, WM_REPERMOVE, WM_REPERDROP};
    EXPECT_EQ(o.messages, want);
}

}
