/*
 * Checks the conversion between frame numbers and position texts in both directions. A table of
 * frames and rates is formatted in the four units, and each text is parsed back to the frame it
 * came from. The other tests cover trailing labels, refused texts and frame counts too large for
 * 32-bit arithmetic. Rates are frames per second times 1000.
 */
#include <gtest/gtest.h>

#include "project/TimeText.h"

namespace {
// There is no column for the plain frame text, because it is just the number. hms ends in the
// milliseconds left over, while ms is the whole position.
struct TextCase {
    int frame;
    int rate;
    const char* smpte;
    const char* hms;
    const char* ms;
};

// Texts at 15, 25 and 29.97 frames per second, computed by hand from the formulas.
const TextCase kTexts[] = {
    {0, 15000, "0:00:00:00", "0:0:0:0", "0"},
    {37, 15000, "0:00:02:07", "0:0:2:466", "2466"},
    {15 * 3661 + 4, 15000, "1:01:01:04", "1:1:1:266", "3661266"},
    {30, 25000, "0:00:01:05", "0:0:1:200", "1200"},
    {25 * 60 * 60, 25000, "1:00:00:00", "1:0:0:0", "3600000"},
    {29, 29970, "0:00:00:29", "0:0:0:967", "967"},
    {30, 29970, "0:00:01:00", "0:0:1:1", "1001"},
    {1799, 29970, "0:01:00:00", "0:1:0:26", "60026"},
};

TEST(TimeText, FormatsEveryUnitAndReadsItBack)
{
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(testing::Message() << c.frame << " @ " << c.rate);
        EXPECT_EQ(FormatPosition(c.frame, kUnitsSmpte, c.rate), c.smpte);
        EXPECT_EQ(FormatPosition(c.frame, kUnitsHmsMillis, c.rate), c.hms);
        EXPECT_EQ(FormatPosition(c.frame, kUnitsFrames, c.rate), std::to_string(c.frame));
        EXPECT_EQ(FormatPosition(c.frame, kUnitsMillis, c.rate), c.ms);
        for (int units = 0; units < 4; ++units) {
            int frame = -1;
            ASSERT_TRUE(ParsePosition(FormatPosition(c.frame, units, c.rate), units, c.rate, frame)) << units;
            EXPECT_EQ(frame, c.frame) << "units " << units;
        }
    }
}

TEST(TimeText, ReadsTextsWithALabelAfterThem)
{
    int frame = -1;
    EXPECT_TRUE(ParsePosition("0:00:01:05 (In)", kUnitsSmpte, 25000, frame));
    EXPECT_EQ(frame, 30);
    EXPECT_TRUE(ParsePosition("12 (3)", kUnitsFrames, 25000, frame));
    EXPECT_EQ(frame, 12);
    EXPECT_TRUE(ParsePosition("  -40", kUnitsMillis, 25000, frame));
    EXPECT_EQ(frame, 0);  // -1 frame rounded up towards zero
}

TEST(TimeText, RefusesWhatIsNotAPosition)
{
    struct Bad {
        const char* text;
        int units;
        int rate;
    } const cases[] = {
        {"1:5", kUnitsSmpte, 25000},          // too few separators
        {":1:2:3", kUnitsSmpte, 25000},       // separator first
        {"1::2:3", kUnitsHmsMillis, 25000},   // separator first in what is left
        {"1:2:3:4", 4, 25000},                // no such unit
        {"1:2:3:4", kUnitsSmpte, 0},          // no rate
        {"99999999999", kUnitsFrames, 25000}, // beyond any frame
        {"99999999999999999999", kUnitsMillis, 25000},
        {"9999999:0:0:0", kUnitsHmsMillis, 25000},
    };
    for (const Bad& b : cases) {
        // 7 is a marker: a refused text must leave the caller's frame as it was.
        int frame = 7;
        EXPECT_FALSE(ParsePosition(b.text, b.units, b.rate, frame)) << b.text;
        EXPECT_EQ(frame, 7) << b.text;
    }
}

TEST(TimeText, KeepsLargeFramesExactWhere32BitsWouldOverflow)
{
    // 3,000,000 frames x 1000 passes 2^31; the 64-bit product gives the true time.
    EXPECT_EQ(FormatPosition(3000000, kUnitsSmpte, 25000), "33:20:00:00");
    EXPECT_EQ(FormatPosition(3000000, kUnitsMillis, 25000), "120000000");
    // An unknown unit or a zero rate gives an empty text, not an error.
    EXPECT_EQ(FormatPosition(5, 9, 25000), "");
    EXPECT_EQ(FormatPosition(5, kUnitsSmpte, 0), "");
}
}
