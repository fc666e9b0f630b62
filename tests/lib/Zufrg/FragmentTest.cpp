/*
 * Checks which points a fragment selects when built empty, from a rectangle or as a mask, the
 * first two also inverted. The tests ask FrgContains about points inside and outside and delete
 * their fragments themselves. The mask test also edits the pixel buffer behind a mask and counts
 * live WA objects to catch a leaked reference.
 */
#include <gtest/gtest.h>

#include "lib/Zufrg/Zufrg.h"

namespace {

TEST(Fragment, EmptyInvertedSelectsEverythingAndPlainEmptyNothing)
{
    FRAGMENT* all = CreateEmptyFrg(1);
    FRAGMENT* none = CreateEmptyFrg(0);
    ASSERT_TRUE(all && none);
    EXPECT_TRUE(IsFrgInverted(all));
    FRGRECT b{1, 1, 1, 1};
    EXPECT_TRUE(GetFragmentBoundRect(all, &b));
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    for (int xy : {-5, 0, 100000}) {
        EXPECT_TRUE(FrgContains(all, xy, xy));
        EXPECT_FALSE(FrgContains(none, xy, xy));
    }
    EXPECT_EQ(GetMaskWA(all), nullptr);
    DeleteFragment(all);
    DeleteFragment(none);
}

TEST(Fragment, RectangleSelectsItsInsideOrItsOutsideWhenInverted)
{
    const FRGRECT r{2, 3, 4, 5};
    FRAGMENT* in = CreateRectFrg(&r, 0);
    FRAGMENT* out = CreateRectFrg(&r, 1);
    const struct {
        int x, y;
        // The rectangle spans x 2 to 5 and y 3 to 7, since 2 + 4 and 3 + 5 are already outside.
        // The inverted one must give the opposite answer at each point.
        bool inside;
    } cases[] = {{2, 3, true}, {5, 7, true}, {6, 7, false}, {5, 8, false}, {1, 3, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FrgContains(in, c.x, c.y) != 0, c.inside) << c.x << "," << c.y;
        EXPECT_EQ(FrgContains(out, c.x, c.y) != 0, !c.inside) << c.x << "," << c.y;
    }
    const FRGRECT bad{0, 0, -1, 2};
    EXPECT_EQ(CreateRectFrg(&bad, 0), nullptr);
    EXPECT_EQ(CreateRectFrg(nullptr, 0), nullptr);
    DeleteFragment(in);
    DeleteFragment(out);
}

TEST(Fragment, MaskSelectsItsNonzeroBytesAndCopiesAreIndependent)
{
    const int live = WA::LiveCount();
    const FRGRECT r{10, 20, 3, 2};
    FRAGMENT* mask = CreateEmptyMask(&r);
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(FrgContains(mask, 11, 21));
    WA* bits = GetMaskWA(mask);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->m_nKind, WA_KIND_GREY);
    // The buffer is relative to the mask's corner (10, 20), so row 1, byte 1 is the point (11,
    // 21).
    WAPIX(bits, 1).GetAccessToRow(1)[1] = 255;
    EXPECT_TRUE(FrgContains(mask, 11, 21));
    EXPECT_FALSE(FrgContains(mask, 10, 21));

    FRAGMENT* copy = CopyFragment(mask);
    WAPIX(bits, 1).GetAccessToRow(1)[1] = 0;
    EXPECT_FALSE(FrgContains(mask, 11, 21));
    EXPECT_TRUE(FrgContains(copy, 11, 21));
    // GetMaskWA handed out a reference of its own; without this release the live count at the end
    // would be too high.
    ReleaseWA(bits);
    DeleteFragment(mask);
    DeleteFragment(copy);

    const FRGRECT empty{0, 0, 0, 4};
    EXPECT_EQ(CreateEmptyMask(&empty), nullptr);
    EXPECT_EQ(WA::LiveCount(), live);
}

} // namespace
