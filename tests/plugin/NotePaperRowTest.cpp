// The note-paper rows, worked out by hand from the row algorithm.
#include "plugin/NotePaperRow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> RenderRow(const std::vector<BYTE>& cur, const std::vector<BYTE>* next, NotePaperSettings s,
    CNotePaperRand& rand, bool rgb = false)
{
    const int bpp = rgb ? 3 : 1;
    const int n = int(cur.size()) / bpp;
    std::vector<DWORD> out(size_t(n), 0xDEADBEEF);
    const NotePaperSourceRow c{cur.data(), n};
    const NotePaperSourceRow x{next ? next->data() : nullptr, n};
    if (rgb)
        NotePaperRowRgb(c, x, n, s, out.data(), rand);
    else
        NotePaperRowGray(c, x, n, s, out.data(), rand);
    std::vector<int> grey;
    for (DWORD p : out) {
        EXPECT_EQ(p, (p & 0xFF) * 0x010101u) << "not grey";
        grey.push_back(int(p & 0xFF));
    }
    return grey;
}

TEST(NotePaperRand, RepeatsTheRuntimeSequenceFromSeedOne)
{
    CNotePaperRand r;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected)
        EXPECT_EQ(r.Next(), e);
}

TEST(NotePaperRow, UniformRowsGiveTheirPaperTone)
{
    struct Case {
        DWORD level;
        BYTE brightness;
        int first, rest; // the first pixel's tone is capped at 255, the others at 250
    };
    const Case cases[] = {
        {2, 0, 190, 190}, {2, 127, 254, 254}, {2, 200, 254, 254}, {2, 255, 255, 250},
        {32, 100, 179, 179},
        {0, 0, 254, 254},   // level 0 is used as 1 (step 255) instead of dividing by zero
        {1000, 10, 132, 132}, // and level 1000 as 255 (step 1): q = 11 / 2
    };
    for (const Case& c : cases) {
        CNotePaperRand rand;
        const std::vector<BYTE> row(5, c.brightness);
        const std::vector<int> out = RenderRow(row, &row, {c.level, 0, 0}, rand);
        const std::vector<int> expected = {c.first, c.rest, c.rest, c.rest, c.rest};
        EXPECT_EQ(out, expected) << "level " << c.level << " brightness " << int(c.brightness);
    }
}

TEST(NotePaperRow, InkWhereBothRowsBrightenWithAShadowTrailingLeft)
{
    // Tones at level 32: 50 -> 155, 200 -> 228. Ink at pixel 2, its shadow rises leftwards
    // toward 155: at once with relief 0, over the next pixels with relief 16.
    const std::vector<BYTE> row = {50, 50, 50, 200, 200, 200, 200, 200};
    struct Case {
        DWORD relief;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, {155, 155, 155, 228, 228, 228, 228, 228}},
        {16, {61, 44, 24, 228, 228, 228, 228, 228}},
        {500, {61, 44, 24, 228, 228, 228, 228, 228}}, // relief is used clamped to 16
    };
    for (const Case& c : cases) {
        CNotePaperRand rand;
        EXPECT_EQ(RenderRow(row, &row, {32, c.relief, 0}, rand), c.expected) << "relief " << c.relief;
    }
}

TEST(NotePaperRow, GrainAddsNoiseAndContrast)
{
    // Noise from the sequence 41, 18467, 6334, 26500 is 0, -2, 0, -3; pass 2 then doubles
    // each step between neighbours (grain 1).
    // Grain is taken as stored, in 32-bit arithmetic: 2^31 doubles to 0 (no grain), and
    // 0xFFFFFFFF (a stored -1) to a factor of -2 modulo 2^32.
    const std::vector<BYTE> row(4, 50);
    const struct {
        DWORD grain;
        std::vector<int> expected;
    } cases[] = {
        {1, {155, 155, 149, 159}},
        {0x80000000u, {155, 155, 155, 155}},
        {0xFFFFFFFFu, {155, 155, 157, 151}},
    };
    for (const auto& c : cases) {
        CNotePaperRand rand;
        EXPECT_EQ(RenderRow(row, &row, {32, 0, c.grain}, rand), c.expected) << "grain " << c.grain;
    }
    // Grain 0 still draws one number a pixel, so the sequence goes on across rows.
    CNotePaperRand other;
    RenderRow(row, &row, {32, 0, 0}, other);
    EXPECT_EQ(other.Next(), 19169);
}

TEST(NotePaperRow, RgbUsesTheMeanAndTheLastRowItsLargestChannel)
{
    CNotePaperRand rand;
    // Blue, green, red with mean 50 and 200: the same row as the grey one above.
    const std::vector<BYTE> cur = {10, 50, 90, 0, 50, 100, 50, 50, 50, 200, 200, 200, 150, 200, 250};
    const std::vector<BYTE> next = cur;
    EXPECT_EQ(RenderRow(cur, &next, {32, 0, 0}, rand, true), (std::vector<int>{155, 155, 155, 228, 228}));
    EXPECT_EQ(RenderRow(cur, nullptr, {32, 0, 0}, rand, true), (std::vector<int>{90, 100, 50, 200, 250}));
    EXPECT_EQ(RenderRow({7, 0, 255}, nullptr, {2, 0, 0}, rand), (std::vector<int>{7, 0, 255}));
}

TEST(NotePaperRow, NeverReadsPastTheSourceRow)
{
    // Rows exactly n pixels long, down to one pixel; samples past the end repeat the last.
    for (int n : {1, 2, 3}) {
        CNotePaperRand rand;
        std::vector<BYTE> cur(size_t(n), 50), next(size_t(n), 50);
        EXPECT_EQ(RenderRow(cur, &next, {32, 0, 5}, rand).size(), size_t(n));
    }
}

} // namespace
