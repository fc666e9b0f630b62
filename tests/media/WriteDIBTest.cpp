/*
 * Drives CWriteDIB with hand-built bitmap headers and checks the codes its methods return along
 * with the exact bytes they write. A test fills a header, passes its address and a pixel pointer
 * to the constructor, then asks for size, type, palette or rows through output pointers. Those
 * outputs start with known values, so a change to a byte that has to stay untouched is caught.
 * With a header the methods answer 0 even when they have nothing to write; without one they answer
 * 1.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "media/WriteDIB.h"

namespace {

// A bitmap header followed by its colour table, as an 8-bit DIB carries it.
struct IndexedBitmap {
    // The writer is given only the header's address, so the colours must follow its 40 bytes
    // without a gap.
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
};

BITMAPINFOHEADER Header(int width, int height, int bits, LONG xPerMetre = 0, LONG yPerMetre = 0)
{
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biXPelsPerMeter = xPerMetre;
    h.biYPelsPerMeter = yPerMetre;
    return h;
}

TEST(WriteDIB, ServesATwentyFourBitBitmap)
{
    // 3 pixels wide: rows of 12 bytes, the last 3 padding.
    std::vector<BYTE> bits(24);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = BYTE(i + 1);
    const BITMAPINFOHEADER h = Header(3, 2, 24, 3780, 11811);
    CWriteDIB writer(&h, bits.data());

    int count = 0, layers = 0, width = 0, height = 0, type = 0, x = -1, y = -1;
    EXPECT_EQ(writer.Count(0, 0, &count), 0);
    EXPECT_EQ(writer.Page(0, 0, 0, &layers), 0);
    EXPECT_EQ(writer.Size(0, 0, &width, &height), 0);
    EXPECT_EQ(writer.Type(0, 0, &type), 0);
    EXPECT_EQ(writer.Resolution(0, 0, &x, &y), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(layers, 1);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(type, 16);
    EXPECT_EQ(x, 96);    // (3780 * 254 + 5000) / 10000
    EXPECT_EQ(y, 300);   // (11811 * 254 + 5000) / 10000

    // A 24-bit bitmap has no colour table, so the call succeeds and the marker bytes stay.
    std::vector<BYTE> palette(1024, 0xAB);
    EXPECT_EQ(writer.Palette(0, 0, palette.data()), 0);
    EXPECT_EQ(palette, std::vector<BYTE>(1024, 0xAB));

    std::vector<BYTE> row(12, 0xEE);
    // Row 1 starts at byte 12, since 9 bytes of pixels are padded to a multiple of 4. Rows count
    // in memory order, with no flip.
    EXPECT_EQ(writer.Row(0, 0, 1, row.data()), 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(row[i], bits[12 + i]) << i;
    for (int i = 9; i < 12; ++i) EXPECT_EQ(row[i], 0xEE) << "padding is not copied";

    for (int outside : {-1, 2}) {
        std::vector<BYTE> untouched(12, 0xEE);
        EXPECT_EQ(writer.Row(0, 0, outside, untouched.data()), 0);
        EXPECT_EQ(untouched, std::vector<BYTE>(12, 0xEE));
    }
}

TEST(WriteDIB, ResolutionRoundsToDotsPerInch)
{
    // Adding 5000 rounds positive values to nearest: 177 gives 49958 / 10000 = 4, and 178 gives
    // 50212 / 10000 = 5. Division truncates toward zero, so -3780 gives -955120 / 10000 = -95. The
    // largest value needs a 64-bit product.
    struct Case {
        LONG perMetre;
        int dpi;
    } cases[] = {{0, 0}, {1, 0}, {177, 4}, {178, 5}, {2814, 71}, {2815, 72}, {-3780, -95},
                 {0x7FFFFFFF, int((int64_t(0x7FFFFFFF) * 254 + 5000) / 10000)}};
    for (const Case& c : cases) {
        const BITMAPINFOHEADER h = Header(1, 1, 24, c.perMetre, c.perMetre);
        CWriteDIB writer(&h, nullptr);
        int x = -7, y = -7;
        EXPECT_EQ(writer.Resolution(0, 0, &x, &y), 0);
        EXPECT_EQ(x, c.dpi) << c.perMetre;
        EXPECT_EQ(y, c.dpi) << c.perMetre;
    }
}

TEST(WriteDIB, EightBitBitmapHandsOverItsTableAsRedGreenBlue)
{
    IndexedBitmap bitmap;
    bitmap.header = Header(5, 2, 8);
    // The three channels differ at every index, so a swapped pair cannot pass. RGBQUAD stores blue
    // first, while the palette wants red first.
    for (int i = 0; i < 256; ++i) bitmap.colours[i] = RGBQUAD{BYTE(i), BYTE(i + 1), BYTE(i + 2), 0x77};
    // 5 pixels: rows of 8 bytes.
    std::vector<BYTE> bits = {1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 8, 9, 10, 0, 0, 0};
    CWriteDIB writer(&bitmap.header, bits.data());

    int type = 0;
    writer.Type(0, 0, &type);
    EXPECT_EQ(type, 4);

    std::vector<BYTE> palette(1024, 0xCD);
    EXPECT_EQ(writer.Palette(0, 0, palette.data()), 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette[4 * i + 0], BYTE(i + 2)) << "red " << i;
        EXPECT_EQ(palette[4 * i + 1], BYTE(i + 1)) << "green " << i;
        EXPECT_EQ(palette[4 * i + 2], BYTE(i)) << "blue " << i;
        EXPECT_EQ(palette[4 * i + 3], 0xCD) << "fourth byte untouched " << i;
    }

    std::vector<BYTE> row(8, 0xEE);
    EXPECT_EQ(writer.Row(0, 0, 1, row.data()), 0);
    EXPECT_EQ(row, (std::vector<BYTE>{6, 7, 8, 9, 10, 0xEE, 0xEE, 0xEE}));
}

TEST(WriteDIB, ShortColourTableIsNotReadPastItsEnd)
{
    // A header followed by just two entries, as biClrUsed says.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } small{Header(1, 1, 8), {{1, 2, 3, 0}, {4, 5, 6, 0}}};
    // Limits the copy to two entries; a zero here means a full table of 256, as in the test above,
    // which would run far past this struct.
    small.header.biClrUsed = 2;
    CWriteDIB writer(&small.header, nullptr);
    std::vector<BYTE> palette(1024, 0);
    EXPECT_EQ(writer.Palette(0, 0, palette.data()), 0);
    // Byte 6 is the blue of entry 1 (4 * 1 + 2); byte 8 belongs to a third entry and keeps its
    // zero.
    EXPECT_EQ(palette[0], 3);
    EXPECT_EQ(palette[6], 4);
    EXPECT_EQ(palette[8], 0);
}

TEST(WriteDIB, OtherDepthsServeNoRows)
{
    const BITMAPINFOHEADER h = Header(2, 2, 32);
    std::vector<BYTE> bits(16, 9);
    CWriteDIB writer(&h, bits.data());
    int type = 0;
    writer.Type(0, 0, &type);
    EXPECT_EQ(type, 4);
    std::vector<BYTE> row(8, 0);
    EXPECT_EQ(writer.Row(0, 0, 0, row.data()), 0);
    EXPECT_EQ(row, std::vector<BYTE>(8, 0));
}

TEST(WriteDIB, EverySlotAnswersOneWithoutAHeader)
{
    CWriteDIB writer(nullptr, nullptr);
    int a = 5, b = 5;
    BYTE buffer[1024] = {};
    // Both variables must still hold 5 at the end, so a refused call may not write its outputs.
    EXPECT_EQ(writer.Count(0, 0, &a), 1);
    EXPECT_EQ(writer.Page(0, 0, 0, &a), 1);
    EXPECT_EQ(writer.Size(0, 0, &a, &b), 1);
    EXPECT_EQ(writer.Type(0, 0, &a), 1);
    EXPECT_EQ(writer.Palette(0, 0, buffer), 1);
    EXPECT_EQ(writer.Resolution(0, 0, &a, &b), 1);
    EXPECT_EQ(writer.Row(0, 0, 0, buffer), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 5);
}

}
