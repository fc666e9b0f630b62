/*
 * Drives the image reader's callbacks by hand, then through a real library read of a PNG. The
 * reader needs both a size and a type before it makes a block, a header followed by bottom-up
 * 24-bit rows; Row then fills it and TakeBitmap hands it over. Blocks taken here are owned by a
 * smart pointer that frees them with std::free. Unusable sizes or types and row indexes out of
 * range must leave no block or an unchanged one.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <cstdio>
#include <string>

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "media/ReadDIB.h"

namespace {

struct FreeBlock {
    void operator()(BITMAPINFOHEADER* p) const { std::free(p); }
};
using Block = std::unique_ptr<BITMAPINFOHEADER, FreeBlock>;

// Copies the header out, so the checks work on a plain local value and the block may be released
// afterwards.
BITMAPINFOHEADER HeaderOf(const Block& block)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.get(), sizeof h);
    return h;
}

// The pixels start right behind the 40-byte header, because a 24-bit picture has no colour table
// here.
const BYTE* RowsOf(const Block& block) { return reinterpret_cast<const BYTE*>(block.get()) + 40; }

TEST(ReadDIB, SizeAndTypeInEitherOrderMakeOnePackedBlock)
{
    // Size and type may arrive in either order; the block must appear only with the second of
    // them.
    for (bool sizeFirst : {true, false}) {
        CReadDIB reader;
        EXPECT_EQ(reader.Begin(0, 0, 1), 0);
        EXPECT_EQ(reader.Page(0, 0, 0, 1), 0);
        if (sizeFirst) {
            reader.Size(0, 0, 3, 2);
            EXPECT_FALSE(reader.HasBitmap());
            reader.Type(0, 0, 16);
        } else {
            reader.Type(0, 0, 16);
            EXPECT_FALSE(reader.HasBitmap());
            reader.Size(0, 0, 3, 2);
        }
        EXPECT_EQ(reader.Resolution(0, 0, 72, 72), 0);
        ASSERT_TRUE(reader.HasBitmap());

        // 3 pixels: 9 bytes of pixels and 3 of padding per row.
        std::vector<BYTE> row0(12), row1(12);
        // The two rows hold different values, 1 to 12 and 100 to 111, padding included, so a
        // swapped row or a short copy shows up.
        for (int i = 0; i < 12; ++i) {
            row0[i] = BYTE(i + 1);
            row1[i] = BYTE(100 + i);
        }
        // Row 1 is sent before row 0: the index, not the order of arrival, decides where a row
        // lands.
        EXPECT_EQ(reader.Row(0, 0, 1, row1.data()), 0);
        EXPECT_EQ(reader.Row(0, 0, 0, row0.data()), 0);

        Block block(reader.TakeBitmap());
        ASSERT_TRUE(block);
        EXPECT_FALSE(reader.HasBitmap());
        // Taking passes ownership to the caller, so a second take finds nothing and the block
        // cannot be freed twice.
        EXPECT_EQ(reader.TakeBitmap(), nullptr);

        const BITMAPINFOHEADER h = HeaderOf(block);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, 3);
        EXPECT_EQ(h.biHeight, 2);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, 0u);
        // Two rows of 12 bytes, padding included.
        EXPECT_EQ(h.biSizeImage, 24u);
        EXPECT_EQ(h.biXPelsPerMeter, 0);
        EXPECT_EQ(h.biYPelsPerMeter, 0);
        EXPECT_EQ(h.biClrUsed, 0u);
        EXPECT_EQ(h.biClrImportant, 0u);
        EXPECT_EQ(std::memcmp(RowsOf(block), row0.data(), 12), 0);
        EXPECT_EQ(std::memcmp(RowsOf(block) + 12, row1.data(), 12), 0);
    }
}

TEST(ReadDIB, RowsOutsideThePictureAreIgnored)
{
    CReadDIB reader;
    const std::vector<BYTE> none(12, 0xEE);
    // No block yet: nothing to copy into.
    EXPECT_EQ(reader.Row(0, 0, 0, none.data()), 0);
    reader.Size(0, 0, 3, 2);
    reader.Type(0, 0, 16);
    // With 12 bytes a row, index 1 << 30 would give an offset of 12884901888, which wraps to 0 in
    // 32 bits, so the index must be checked before it is multiplied.
    for (int index : {-1, 2, 1 << 30}) EXPECT_EQ(reader.Row(0, 0, index, none.data()), 0);
    Block block(reader.TakeBitmap());
    ASSERT_TRUE(block);
    // No row was accepted, so this also shows that a new block starts out zeroed.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(RowsOf(block)[i], 0) << i;
}

TEST(ReadDIB, OnlyAUsableTwentyFourBitPictureMakesABlock)
{
    struct Case {
        int type, width, height;
    } cases[] = {
        {4, 3, 2},                 // 8-bit: the read fails
        {-1, 3, 2},                // type never told
        {16, 0, 2},
        {16, -3, 2},
        {16, 3, -2},
        {16, ORV_MAX_SIDE + 1, 1},
        {16, 30000, 30000},        // beyond the pixel limit: no huge block
    };
    for (const Case& c : cases) {
        CReadDIB reader;
        reader.Size(0, 0, c.width, c.height);
        // Type -1 is only this table's mark for leaving the call out; the reader never sees it.
        if (c.type != -1) reader.Type(0, 0, c.type);
        EXPECT_FALSE(reader.HasBitmap()) << c.type << " " << c.width << "x" << c.height;
        EXPECT_EQ(reader.TakeBitmap(), nullptr);
    }
}

TEST(ReadDIB, ASecondSizeReplacesTheBlock)
{
    CReadDIB reader;
    // The type is kept across sizes: the second Size makes a new block without another Type call.
    reader.Type(0, 0, 16);
    reader.Size(0, 0, 1, 1);
    reader.Size(0, 0, 5, 4);
    Block block(reader.TakeBitmap());
    ASSERT_TRUE(block);
    EXPECT_EQ(HeaderOf(block).biWidth, 5);
    // Five pixels are 15 bytes, padded to 16, times four rows.
    EXPECT_EQ(HeaderOf(block).biSizeImage, 16u * 4);

    // A block nobody takes goes with the reader (the leak checker sees it otherwise).
    CReadDIB untaken;
    untaken.Size(0, 0, 2, 2);
    untaken.Type(0, 0, 16);
    EXPECT_TRUE(untaken.HasBitmap());
}

TEST(ReadDIB, ReceivesAWholePictureFromTheLibrary)
{
    const std::string path = ::testing::TempDir() + "readdib-3x2.png";
    QImage picture(3, 2, QImage::Format_RGB888);
    picture.setPixelColor(0, 0, QColor(10, 20, 30));    // top row
    picture.setPixelColor(2, 1, QColor(200, 100, 50));  // bottom row
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));

    CReadDIB reader;
    // The reader is passed as the callback object, so the library itself calls the methods the
    // other tests call by hand.
    ASSERT_NE(Orv_ReadFile(&reader, nullptr, path.c_str(), 16, nullptr, nullptr, 1), 0);
    Block block(reader.TakeBitmap());
    ASSERT_TRUE(block);
    EXPECT_EQ(HeaderOf(block).biWidth, 3);
    EXPECT_EQ(HeaderOf(block).biHeight, 2);
    const BYTE* rows = RowsOf(block);
    // Bottom-up rows of blue, green, red.
    EXPECT_EQ(rows[6], 50);
    EXPECT_EQ(rows[7], 100);
    EXPECT_EQ(rows[8], 200);
    // The second stored row is the top one, so its first pixel, (10, 20, 30) in red, green, blue,
    // reads back as 30, 20, 10.
    EXPECT_EQ(rows[12 + 0], 30);
    EXPECT_EQ(rows[12 + 1], 20);
    EXPECT_EQ(rows[12 + 2], 10);
    std::remove(path.c_str());
}

}
