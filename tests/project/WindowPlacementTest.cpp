#include <gtest/gtest.h>

#include "project/WindowPlacement.h"

namespace {

TEST(PlaceWindow, StoredPlacementsOnA1024x768Screen)
{
    struct Case {
        int x, y, w, h;
        CRect expected;
    };
    for (const Case& c : {
             Case{-1, -1, -1, -1, {256, 192, 768, 576}},      // nothing stored: half, centred
             Case{100, 50, 300, 200, {100, 50, 400, 250}},
             Case{-500, 10, 300, 200, {64, 48, 364, 248}},     // W/16 and H/16
             Case{5000, 5000, 300, 200, {960, 720, 1260, 920}},
             Case{100, 100, 4000, 200, {100, 100, 1124, 300}}, // cut to the screen width
             Case{100, 100, 0, 200, {256, 192, 768, 576}},     // zero width: half, centred
         }) {
        const std::optional<CRect> r = PlaceWindowRect(c.x, c.y, c.w, c.h, 1024, 768);
        EXPECT_EQ(r.value_or(CentredHalfScreen(1024, 768)), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(MoveClamped, ChildFramesStayOnScreenOrAreNotPlacedAtAll)
{
    struct Case {
        int x, y, w, h;
        std::optional<CRect> expected;
    };
    const CSize minimum(100, 60);
    for (const Case& c : {
             Case{-20, 10, 400, 300, CRect(0, 10, 420, 310)},  // the corner on the edge, the width grown
             Case{10, 10, 2000, 2000, CRect(0, 0, 1024, 768)},
             Case{1024, 768, 400, 300, CRect(624, 468, 1024, 768)},  // at the far corner: pulled back on screen
             Case{50, 50, 5, 5, CRect(50, 50, 150, 110)},            // never below the minimum
             Case{-2147483647, 0, 2147483647, 100, CRect(0, 0, 1024, 100)},
             Case{5000, 10, 400, 300, std::nullopt},   // 400 + 1024 - 5000 wide
             Case{10, 10, 0, 300, std::nullopt},
             Case{10, -400, 300, 300, CRect(10, 0, 310, 700)},
             Case{10, 5000, 300, 300, std::nullopt},   // 300 + 768 - 5000 high
             Case{-1, -1, -1, -1, std::nullopt},       // nothing stored
         }) {
        EXPECT_EQ(MoveClampedRect(c.x, c.y, c.w, c.h, 1024, 768, minimum), c.expected) << c.x << "," << c.y;
    }
}

}
