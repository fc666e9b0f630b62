// Interpolation with holds, the new path, copies and fitting a source into the frame.
#include <gtest/gtest.h>

#include <climits>

#include "effects/path/Path.h"

namespace {

// Corners, anchor and outframe colour keep the defaults of a new node.
CPathParameters Node(LONG time, LONG angle, LONG scale, CPoint position, LONG delay = 0)
{
    CPathParameters n;
    n.m_nTime = time;
    n.m_nAngle = angle;
    n.m_nScale = scale;
    n.m_ptPosition = position;
    n.m_nDelay = delay;
    return n;
}

// Stores the nodes in the order given, without sorting by time, which lets a test build a path
// whose times run backwards.
void SetNodes(CPath& path, std::initializer_list<CPathParameters> nodes)
{
    path.m_Nodes.clear();
    for (const CPathParameters& n : nodes) path.m_Nodes.push_back(std::make_unique<CPathParameters>(n));
}

}  // namespace

// The expected nodes are built from default ones, so this also shows that a new path changes
// nothing except the time and the position. Positions and corners use a scale of 0..10000 across
// the frame.
TEST(PathNodes, NewPathCrossesTheFrameFromLeftToRight)
{
    CPath path;
    ASSERT_EQ(path.m_Nodes.size(), 2u);
    EXPECT_TRUE(path.m_bSmooth);
    CPathParameters first;
    first.m_ptPosition = CPoint(0, 5000);
    CPathParameters last;
    last.m_nTime = 10000;
    last.m_ptPosition = CPoint(10000, 5000);
    EXPECT_EQ(*path.m_Nodes[0], first);
    EXPECT_EQ(*path.m_Nodes[1], last);

    const CPathParameters n;
    EXPECT_EQ(n.m_nScale, 100);
    EXPECT_EQ(n.m_ptCorner[1], CPoint(0, 10000));
    EXPECT_EQ(n.m_ptCorner[3], CPoint(10000, 0));
    EXPECT_EQ(n.m_ptAnchor, CPoint(5000, 5000));
    EXPECT_EQ(n.m_crOutframe, RGB(0, 0, 0));
}

// Expected fields of the node returned for time t. The time field is interpolated like the others,
// so it differs from t: after the hold, t = 4000 yields 2500.
struct InterpolationCase {
    int t;
    LONG angle, scale, x, time, delay;
};

// Nodes at 0 (delay 2000, angle 0, scale 100, x 0) and 10000 (angle 90, scale 51, x 10000, delay 500).
TEST(PathNodes, InterpolatesAfterTheHoldRoundingHalvesUp)
{
    // The first node holds until 2000, which leaves a span of 8000 up to the next node. With u = t
    // − 2000, a field is a + ((b − a) × u + 4000) / 8000. At t = 4000 the angle gets (90 × 2000 +
    // 4000) / 8000 = 23, and the scale (−49 × 2000 + 4000) / 8000 = −11.75, cut to −11, which
    // gives 89.
    CPath path;
    CPathParameters a = Node(0, 0, 100, {0, 5000}, 2000);
    a.m_crOutframe = RGB(1, 2, 3);
    CPathParameters b = Node(10000, 90, 51, {10000, 3000}, 500);
    b.m_crOutframe = RGB(9, 9, 9);
    b.m_ptCorner[2] = CPoint(8001, 10000);
    SetNodes(path, {a, b});

    const InterpolationCase cases[] = {
        {0, 0, 100, 0, 0, 2000},
        {1, 0, 100, 0, 0, 2000},             // within the hold
        {2000, 0, 100, 0, 0, 2000},          // the hold's last moment
        {4000, 23, 89, 2500, 2500, 1626},    // a quarter of the span: 22.5 rounds to 23
        {6000, 45, 76, 5000, 5000, 1251},    // half-way
        // At the next node's time a falling field stays one above it: the
        // division truncates toward zero (-48.5 gives -48).
        {10000, 90, 52, 10000, 10000, 501},
        {10001, 90, 51, 10000, 10000, 500},  // beyond the last node: a copy of it
    };
    for (const InterpolationCase& c : cases) {
        SCOPED_TRACE(c.t);
        CPathParameters out;
        path.GetParameters(&out, c.t);
        EXPECT_EQ(out.m_nAngle, c.angle);
        EXPECT_EQ(out.m_nScale, c.scale);
        EXPECT_EQ(out.m_ptPosition.x, c.x);
        EXPECT_EQ(out.m_nTime, c.time);
        EXPECT_EQ(out.m_nDelay, c.delay);
        EXPECT_EQ(out.m_crOutframe, c.t > 10000 ? RGB(9, 9, 9) : RGB(1, 2, 3)) << "the colour stays the earlier node's";
    }
    CPathParameters half;
    path.GetParameters(&half, 6000);
    // From 5000 to 3000 the half-way step is −999.5 after rounding is added, cut to −999, so y is
    // 4001 and not 4000.
    EXPECT_EQ(half.m_ptPosition.y, 4001);
    EXPECT_EQ(half.m_ptCorner[2], CPoint(9001, 10000)) << "(−1999 × 4000 + 4000) / 8000 truncates toward zero";
    EXPECT_EQ(half.m_ptAnchor, CPoint(5000, 5000));
}

TEST(PathNodes, PicksTheSpanHoldingTAndCopiesSingleNodes)
{
    CPath path;
    SetNodes(path, {Node(0, 0, 100, {0, 0}), Node(4000, 40, 100, {0, 0}, 1000), Node(10000, 100, 100, {0, 0})});
    // The middle node holds from 4000 to 5000, so 4500 and 5000 still give 40. At 7500 half of the
    // remaining span has passed: 40 + 60 / 2 = 70.
    const std::pair<int, LONG> cases[] = {{2000, 20}, {4000, 40}, {4500, 40}, {5000, 40}, {7500, 70}, {10000, 100}};
    for (auto [t, angle] : cases) {
        CPathParameters out;
        path.GetParameters(&out, t);
        EXPECT_EQ(out.m_nAngle, angle) << t;
    }

    // A lone node has no partner to interpolate with and is returned as it is, whatever the time.
    SetNodes(path, {Node(300, 7, 100, {0, 0})});
    CPathParameters out;
    path.GetParameters(&out, 9000);
    EXPECT_EQ(out.m_nAngle, 7);
}

TEST(PathNodes, DamagedValuesInterpolateWithoutOverflow)
{
    // The negative delay moves the end of the hold to INT_MIN, so u is 2^31 + 5000 and the span
    // 2^32 − 1. The angle rises by exactly u from INT_MIN, which gives 5000. These products need
    // 64-bit arithmetic.
    CPath path;
    CPathParameters a = Node(0, INT_MIN, INT_MAX, {INT_MIN, INT_MAX}, INT_MIN);
    CPathParameters b = Node(INT_MAX, INT_MAX, INT_MIN, {INT_MAX, INT_MIN}, INT_MAX);
    SetNodes(path, {a, b});
    CPathParameters out;
    path.GetParameters(&out, 5000);
    // u and span are near 2^31 and 2^32, their products near 2^63: still exact.
    EXPECT_EQ(out.m_nAngle, 5000);
    EXPECT_EQ(out.m_nScale, -5000);
    EXPECT_EQ(out.m_ptPosition, CPoint(5000, -5000));

    // The hold of the first node would cover t = 10000, but being past the last node's time is
    // decided first.
    SetNodes(path, {Node(0, 0, 100, {0, 0}, INT_MAX), Node(-5, 90, 100, {0, 0})});
    path.GetParameters(&out, 10000);
    EXPECT_EQ(out.m_nAngle, 90) << "no node at or after t: the last node";
}

TEST(PathNodes, CopiesAreIndependent)
{
    CPath original;
    original.m_bSmooth = FALSE;
    original.m_Nodes.push_back(std::make_unique<CPathParameters>(Node(10000, 5, 100, {1, 2})));

    CPath copy(original);
    ASSERT_EQ(copy.m_Nodes.size(), 3u);
    EXPECT_FALSE(copy.m_bSmooth);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(*copy.m_Nodes[i], *original.m_Nodes[i]);
        // Nodes are held through unique_ptr, so a copy has to clone them; equal values at
        // different addresses show that it did.
        EXPECT_NE(copy.m_Nodes[i].get(), original.m_Nodes[i].get());
    }
    copy.m_Nodes[0]->m_nAngle = 33;
    copy.m_Nodes.pop_back();
    EXPECT_EQ(original.m_Nodes[0]->m_nAngle, 0);
    EXPECT_EQ(original.m_Nodes.size(), 3u);

    CPath assigned;
    assigned = original;
    EXPECT_EQ(assigned.m_Nodes.size(), 3u);
    EXPECT_FALSE(assigned.m_bSmooth);
    EXPECT_EQ(*assigned.m_Nodes[2], *original.m_Nodes[2]);
    // Assigning a path to itself must not clear the nodes before they are copied.
    assigned = assigned;
    EXPECT_EQ(assigned.m_Nodes.size(), 3u);
}

// The values a and b are the insets of the fitted picture from the frame's sides and from its top
// and bottom, in ten-thousandths of the frame.
struct FitCase {
    CRect frame, source;
    LONG scale, a, b;
};

TEST(PathNodes, FitToFrameKeepsTheSourceProportions)
{
    // A source that fits keeps its size: 360 × 288 leaves a quarter of the frame free on each
    // side, hence 2500. The numbers for 1080 × 576 match halving to 540 × 288 and enlarging by 133
    // % to 718 × 383: a is 1 / 720, or 14, and b is 96.5 / 576, or 1675.
    const FitCase cases[] = {
        {{0, 0, 720, 576}, {0, 0, 720, 288}, 100, 0, 2500},
        {{0, 0, 720, 576}, {0, 0, 1440, 576}, 100, 0, 2500},  // the first step halves both sides
        {{0, 0, 720, 576}, {0, 0, 360, 288}, 100, 2500, 2500},
        {{0, 0, 720, 576}, {0, 0, 720, 1152}, 100, 2500, 0},   // the second step halves both sides
        {{0, 0, 720, 576}, {0, 0, 1080, 576}, 133, 14, 1675},
        {{0, 0, 720, 576}, {0, 0, 720, 576}, 100, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.Width() << "x" << c.source.Height());
        CPath path;
        path.FitToFrame(&c.frame, &c.source);
        for (const auto& node : path.m_Nodes) {
            EXPECT_EQ(node->m_nScale, c.scale);
            EXPECT_EQ(node->m_ptCorner[0], CPoint(c.a, c.b));
            EXPECT_EQ(node->m_ptCorner[1], CPoint(c.a, 10000 - c.b));
            EXPECT_EQ(node->m_ptCorner[2], CPoint(10000 - c.a, 10000 - c.b));
            EXPECT_EQ(node->m_ptCorner[3], CPoint(10000 - c.a, c.b));
        }
    }

    // A frame without width offers no proportions to divide by, so the nodes must keep their
    // default corners and scale.
    CPath path;
    const CRect empty(0, 0, 0, 576), source(0, 0, 100, 100);
    path.FitToFrame(&empty, &source);
    EXPECT_EQ(*path.m_Nodes[0]->m_ptCorner, CPoint(0, 0));
    EXPECT_EQ(path.m_Nodes[0]->m_nScale, 100);
}
