/*
 * Runs a table of products and quotients through MulDiv, covering rounding, signs, 64-bit products
 * and results that do not fit.
 */
#include "platform/win/MulDiv.h"

#include <climits>
#include <gtest/gtest.h>

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    // 1 * -3 / 2 is -1.5 and goes to -2, away from zero. Overflow and division by zero give -1,
    // which is also a valid result, as for -1 * 1 / 2.
    const Case cases[] = {
        {72, 100, 96, 75},
        {10, 96, 72, 13},           // 13.33
        {1, 1, 2, 1},               // 0.5
        {3, 1, 2, 2},               // 1.5
        {-1, 1, 2, -1},             // -0.5
        {1, -3, 2, -2},             // -1.5
        {-5, -1, 2, 3},             // 2.5
        {5, 1, -3, -2},             // -1.67
        {2, 1, 3, 1},               // 0.67
        {1, 1, 3, 0},               // 0.33
        {0, 5, -7, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // the product needs 64 bits
        {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},       // 2^31 does not fit
        {INT_MAX, 2, 1, -1},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {7, 3, 0, -1},              // division by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}
