/*
 * Drives the library's file reading and writing through Orv_ReadFile and Orv_WriteFile, where 1
 * means success and 0 refusal. Rows come from a VectorWriter and are kept by a RecordingReader, so
 * a test can compare pixels, row counts and the order of calls. The tests cover round trips,
 * damaged or oversized input, refused sources, and stopping through the progress reporter. Each
 * test works in its own ScratchFolder, and an error text handed back belongs to the caller, who
 * releases it with std::free.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <QImage>
#include <gtest/gtest.h>

#include "PictureSupport.h"

namespace {

int Read(const std::string& path, RecordingReader& reader, CProgress* progress = nullptr, char** error = nullptr)
{
    return Orv_ReadFile(&reader, nullptr, path.c_str(), ORV_TYPE_RGB24, progress, error, 1);
}

int Write(const std::string& path, CAbstractWriteWA& writer, CProgress* progress = nullptr, char** error = nullptr)
{
    int state = 0;
    return Orv_WriteFile(&writer, nullptr, path.c_str(), &state, progress, error, 1);
}

// Leaves valid.png in the folder and returns its bytes. The check is an EXPECT because a gtest
// ASSERT returns void and cannot stand in a function with a result. The 30 rows matter to the
// progress test, which expects fewer than that after a stop.
std::string ValidPng(const ScratchFolder& folder)
{
    const TestPicture picture = MakeGradient(40, 30);
    VectorWriter writer(picture);
    const std::string path = folder.Path("valid.png");
    EXPECT_EQ(Write(path, writer), 1);
    return ReadAll(path);
}

// A 24-bit BMP header (no pixel data) announcing the given size.
std::string BmpHeader(int32_t width, int32_t height)
{
    // The bytes not set below stay zero, which makes the encoding field at offset 30 plain
    // uncompressed RGB.
    BYTE h[54] = {'B', 'M'};
    // Stores the low byte first: 16384 is 0x4000 and becomes 00 40 00 00.
    auto put32 = [&](int at, uint32_t v) { for (int i = 0; i < 4; ++i) h[at + i] = BYTE(v >> (8 * i)); };
    // The file size field stays 54 even when a test appends pixel bytes to the header.
    put32(2, 54);
    // Pixels start right after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A negative height marks rows stored top-down; -2 goes through the cast as FE FF FF FF.
    put32(22, uint32_t(height));
    h[26] = 1;
    h[28] = 24;
    return std::string(reinterpret_cast<char*>(h), sizeof h);
}

// One file name, whose extension picks the format to write, and whether its pixels must come back
// exactly.
struct RoundTrip {
    const char* name;
    bool lossless;
};

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, WrittenPictureReadsBackRowsBottomUp)
{
    ScratchFolder folder;
    const std::string path = folder.Path(GetParam().name);
    // 7 pixels: rows of 21 bytes padded to 24 in both directions.
    const TestPicture picture = MakeGradient(7, 5);
    VectorWriter writer(picture);
    writer.dpi = 150;
    // Without a written file the checks below would say nothing, hence ASSERT.
    ASSERT_EQ(Write(path, writer), 1);

    RecordingReader reader;
    ASSERT_EQ(Read(path, reader), 1);
    EXPECT_EQ(reader.type, ORV_TYPE_RGB24);
    EXPECT_EQ(reader.pictures, 1);
    ASSERT_EQ(reader.picture.width, 7);
    ASSERT_EQ(reader.picture.height, 5);
    EXPECT_EQ(reader.rowsReceived, 5);
    EXPECT_EQ(reader.dirtyPadding, 0);
    if (GetParam().lossless) {
        EXPECT_EQ(MaxDifference(reader.picture, picture), 0);
        // BMP and PNG store pixels per metre, and 150 dpi is about 5905.5 of them, so the reader
        // has to round to get 150 back.
        EXPECT_EQ(reader.xDpi, 150);
        EXPECT_EQ(reader.yDpi, 150);
    } else {
        // A flipped or shifted picture would be off by far more.
        EXPECT_LE(MeanDifference(reader.picture, picture), 12.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest,
                         ::testing::Values(RoundTrip{"p.bmp", true}, RoundTrip{"p.png", true}, RoundTrip{"p.tif", true},
                                           RoundTrip{"P.JPG", false}, RoundTrip{"p.jpeg", false}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in a parameter's
                             // name, so "p.png" becomes "p_png".
                             std::string n = info.param.name;
                             for (char& c : n) if (c == '.') c = '_';
                             return n;
                         });

TEST(WriteFile, EightBitPictureUsesItsColourTable)
{
    ScratchFolder folder;
    // Table entries are red, green, blue; every index names a different colour.
    std::vector<BYTE> table(1024, 0);
    // Index 200 gives red 200, green 55 and blue 100, so swapped channels or a wrong index show.
    // The fourth byte of each entry stays 0.
    for (int i = 0; i < 256; ++i) {
        table[4 * i + 0] = BYTE(i);
        table[4 * i + 1] = BYTE(255 - i);
        table[4 * i + 2] = BYTE(i / 2);
    }
    const int width = 3, height = 2;
    const std::vector<BYTE> indices = {10, 20, 30, 200, 210, 220};   // row 0 first: the bottom row
    for (const char* name : {"i.bmp", "i.png"}) {
        VectorWriter writer(width, height, indices, table);
        const std::string path = folder.Path(name);
        ASSERT_EQ(Write(path, writer), 1) << name;
        RecordingReader reader;
        ASSERT_EQ(Read(path, reader), 1) << name;
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                // Row 1, x 0 reads indices[3], which is 200. The indices are packed without
                // padding.
                const int i = indices[size_t(row) * width + x];
                const BYTE* px = reader.picture.Pixel(x, row);
                EXPECT_EQ(px[2], i) << name;          // red
                EXPECT_EQ(px[1], 255 - i) << name;    // green
                EXPECT_EQ(px[0], i / 2) << name;      // blue
            }
    }
}

TEST(ReadFile, ContentDecidesTheFormatNotTheName)
{
    ScratchFolder folder;
    const TestPicture picture = MakeGradient(4, 3);
    VectorWriter writer(picture);
    ASSERT_EQ(Write(folder.Path("a.bmp"), writer), 1);
    // Only the name changes: the bytes still begin with "BM" while the extension now says PNG.
    std::filesystem::rename(folder.Path("a.bmp"), folder.Path("really-a-bmp.png"));
    RecordingReader reader;
    ASSERT_EQ(Read(folder.Path("really-a-bmp.png"), reader), 1);
    EXPECT_EQ(MaxDifference(reader.picture, picture), 0);
}

TEST(ReadFile, BadFilesFailWithAnErrorText)
{
    ScratchFolder folder;
    const std::string png = ValidPng(folder);
    // Announces 30000 x 30000 pixels, 2.7 billion bytes at three bytes each, in a file of 54
    // bytes.
    const std::string bigBmp = BmpHeader(30000, 30000);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage.png", std::string(500, '\x5a')},
        {"empty.png", std::string()},
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"header-only.png", png.substr(0, 40)},
        {"huge.bmp", bigBmp},
        {"negative.bmp", BmpHeader(-5, 3)},
    };
    for (const Case& c : cases) {
        WriteAll(folder.Path(c.name), c.bytes);
        RecordingReader reader;
        char* error = nullptr;
        EXPECT_EQ(Read(folder.Path(c.name), reader, nullptr, &error), 0) << c.name;
        // A truncated picture may deliver some rows but not all of them. If no size was ever
        // reported the height is 0, and max(1, 0) then demands that no row came.
        EXPECT_LT(reader.rowsReceived, std::max(1, reader.picture.height)) << c.name;
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_GT(std::strlen(error), 0u) << c.name;
        std::free(error);
    }
    // Only the file named is read: not a picture beside a missing name, nor a folder.
    WriteAll(folder.Path("beside.png"), png);
    std::filesystem::create_directory(folder.Path("folder.png"));
    // "beside" is beside.png without its extension, a name Qt's own image reader would complete;
    // here it has to fail like a missing file.
    for (const char* name : {"missing.png", "beside", "folder.png"}) {
        RecordingReader reader;
        EXPECT_EQ(Read(folder.Path(name), reader), 0) << name;
        EXPECT_EQ(reader.rowsReceived, 0) << name;
    }
}

TEST(ReadFile, ABitmapShorterThanTheRowsItAnnouncesIsRefusedBeforeDecoding)
{
    ScratchFolder folder;
    // Rows of 3 pixels: 9 bytes padded to 12; 2 rows after the 54-byte headers.
    auto bmp = [](int32_t width, int32_t height, size_t rowBytes) {
        // The size goes into the header unchanged while rowBytes sets how many pixel bytes follow,
        // so the two can disagree: 3 x 2 needs 24, and 23 is one short.
        std::string b = BmpHeader(width, height);
        b += std::string(rowBytes, '\x40');
        return b;
    };
    // In widest.bmp a row takes 6442450944 bytes and there are 2147483647 rows, about 1.38e19
    // bytes, more than a signed 64-bit number holds. INT32_MIN + 1 is used because its magnitude
    // still fits an int.
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    } const cases[] = {
        {"bomb.bmp", bmp(16384, 16384, 16), 0},   // 70 bytes announcing 16384 x 16384
        {"widest.bmp", bmp(INT32_MAX, INT32_MIN + 1, 16), 0},  // bytes beyond 64 bits
        {"short.bmp", bmp(3, 2, 23), 0},
        {"topdown-short.bmp", bmp(3, -2, 23), 0},
        {"no-width.bmp", bmp(0, 2, 24), 0},
        {"negative-width.bmp", bmp(-3, 2, 24), 0},
        {"exact.bmp", bmp(3, 2, 24), 1},
        {"topdown.bmp", bmp(3, -2, 24), 1},
    };
    // Headers no bitmap has: an unknown header size, an unknown encoding, a header longer than the file.
    std::string oddSize = bmp(3, 2, 24), oddEncoding = oddSize, longHeader = oddSize;
    // Bytes 14 to 17 hold the info header's size. All three strings were copied from the valid 3 x
    // 2 file before this line, so each one carries a single kind of damage.
    oddSize[14] = '\x00', oddSize[16] = '\x05', oddSize[17] = '\x2e';
    // Bytes 30 to 33 hold the encoding, which is 0 in the valid file.
    oddEncoding[30] = '\xce', oddEncoding[33] = '\xce';
    // 14 + 124 = 138 bytes of headers would be needed.
    longHeader[14] = '\x7c';  // 124 bytes of header in a 78-byte file
    const Case odd[] = {{"odd-size.bmp", oddSize, 0}, {"odd-encoding.bmp", oddEncoding, 0}, {"long-header.bmp", longHeader, 0}};
    // Joins both arrays so that one loop applies the same checks to all cases.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(odd), std::end(odd));
    for (const Case& c : all) {
        WriteAll(folder.Path(c.name), c.bytes);
        RecordingReader reader;
        char* error = nullptr;
        EXPECT_EQ(Read(folder.Path(c.name), reader, nullptr, &error), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(reader.picture.height, 0) << c.name;  // not even the size was told
            ASSERT_NE(error, nullptr) << c.name;
            // The first letter of the case name picks the word expected in the error: odd-, long-,
            // no- and negative- want "header", the other failing names want "short". A new failing
            // case has to be named to match.
            EXPECT_NE(std::strstr(error, c.name[0] == 'o' || c.name[0] == 'l' || c.name[0] == 'n' ? "header" : "short"), nullptr) << error;
        } else {
            // The two rows arrive whether the height was given as 2 or as -2.
            EXPECT_EQ(reader.rowsReceived, 2) << c.name;
        }
        // After a successful read error may still be null, which free accepts.
        std::free(error);
    }
}

TEST(ReadFile, EveryDecodedFormatGivesTheRowsQtWouldConvertTo)
{
    // Taller than one band of converted rows, in formats with and without a direct copy.
    ScratchFolder folder;
    // A row of 5 pixels is 15 bytes, padded to 16, so padding is exercised here too.
    QImage indexed(5, 150, QImage::Format_Indexed8);
    indexed.setColorCount(3);
    indexed.setColor(0, qRgb(10, 20, 30));
    indexed.setColor(1, qRgb(200, 100, 50));
    indexed.setColor(2, qRgb(1, 250, 7));
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x) indexed.setPixel(x, y, uint((x + y) % 3));
    // Every channel stays in range: x * 30 reaches 180 and 255 - y falls to 126. With alpha at 255
    // no blending can alter the colours.
    QImage argb(7, 130, QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) argb.setPixel(x, y, qRgba(x * 30, y, 255 - y, 255));
    for (const auto& [name, picture] : {std::pair<const char*, QImage>{"indexed.png", indexed}, {"argb.png", argb},
                                        {"rgb.bmp", argb.convertToFormat(QImage::Format_RGB32)}}) {
        const std::string path = folder.Path(name);
        ASSERT_TRUE(picture.save(QString::fromStdString(path)));
        // The expected rows come from Qt loading the same file, not from the picture in memory, so
        // both sides start from the same stored data. BGR888 has the library's channel order.
        const QImage want = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_BGR888);
        RecordingReader reader;
        ASSERT_EQ(Read(path, reader), 1) << name;
        ASSERT_EQ(reader.picture.height, want.height()) << name;
        for (int row = 0; row < want.height(); ++row)
            ASSERT_EQ(std::memcmp(reader.picture.Pixel(0, row), want.constScanLine(want.height() - 1 - row),
                                  size_t(want.width()) * 3),
                      0)
                << name << " row " << row;
    }
}

TEST(ReadFile, SidesAboveTheLimitFail)
{
    ScratchFolder folder;
    // The limit itself is still accepted; one pixel more is refused.
    for (int width : {ORV_MAX_SIDE, ORV_MAX_SIDE + 1}) {
        QImage wide(width, 1, QImage::Format_RGB888);
        // A new QImage has uninitialised pixels.
        wide.fill(Qt::red);
        const std::string path = folder.Path("wide.bmp");
        ASSERT_TRUE(wide.save(QString::fromStdString(path), "bmp"));
        RecordingReader reader;
        EXPECT_EQ(Read(path, reader), width <= ORV_MAX_SIDE ? 1 : 0) << width;
    }
}

TEST(ReadFile, OnlyTwentyFourBitsAreOffered)
{
    ScratchFolder folder;
    WriteAll(folder.Path("v.png"), ValidPng(folder));
    RecordingReader reader;
    // The file is valid, so the refusal comes from the requested type alone.
    EXPECT_EQ(Orv_ReadFile(&reader, nullptr, folder.Path("v.png").c_str(), ORV_TYPE_INDEX8, nullptr, nullptr, 1), 0);
    EXPECT_EQ(reader.rowsReceived, 0);
    // A missing reader is answered with 0 as well.
    EXPECT_EQ(Orv_ReadFile(nullptr, nullptr, folder.Path("v.png").c_str(), ORV_TYPE_RGB24, nullptr, nullptr, 1), 0);
}

TEST(ReadFile, ProgressFalseStopsTheRead)
{
    ScratchFolder folder;
    WriteAll(folder.Path("v.png"), ValidPng(folder));

    // The full read shows that more than two steps occur, so that stopping at the third below
    // really interrupts the work.
    CountingProgress all;
    RecordingReader whole;
    ASSERT_EQ(Read(folder.Path("v.png"), whole, &all), 1);
    EXPECT_EQ(all.begins, 1);
    EXPECT_EQ(all.ends, 1);
    EXPECT_GT(all.steps, 2);

    CountingProgress stopping;
    // Step answers TRUE on calls 1 and 2 and FALSE on call 3.
    stopping.stopAtStep = 3;
    RecordingReader reader;
    EXPECT_EQ(Read(folder.Path("v.png"), reader, &stopping), 0);
    // No further Step may follow the FALSE, yet End is still called once.
    EXPECT_EQ(stopping.steps, 3);
    EXPECT_LT(reader.rowsReceived, 30);
    EXPECT_EQ(stopping.ends, 1);
}

TEST(WriteFile, FailedWriteLeavesTheOldFileAlone)
{
    ScratchFolder folder;
    const std::string path = folder.Path("keep.png");
    WriteAll(path, "old contents");
    const TestPicture picture = MakeGradient(8, 8);

    VectorWriter failing(picture);
    // Rows 0 to 3 are served before the source fails, so the write breaks off halfway through the
    // 8 rows.
    failing.failAtRow = 4;
    char* error = nullptr;
    EXPECT_EQ(Write(path, failing, nullptr, &error), 0);
    EXPECT_NE(error, nullptr);
    std::free(error);

    CountingProgress stopping;
    // The second way to fail: a sound source, but the second Step answers FALSE.
    stopping.stopAtStep = 2;
    VectorWriter writer(picture);
    EXPECT_EQ(Write(path, writer, &stopping), 0);
    EXPECT_EQ(stopping.ends, 1);

    EXPECT_EQ(ReadAll(path), "old contents");
    // keep.png must be the only entry, so neither failed write may leave a temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1);
}

TEST(WriteFile, NamesWithoutAWritableFormatOrFolderFail)
{
    ScratchFolder folder;
    const TestPicture picture = MakeGradient(2, 2);
    // In "dir.png/noext" the dot belongs to the folder, so it must not count as an extension.
    // "missing/x.png" has a writable format but no folder to go in.
    for (const std::string name : {"noext", "picture.xyz", "dir.png/noext", "missing/x.png"}) {
        VectorWriter writer(picture);
        char* error = nullptr;
        EXPECT_EQ(Write(folder.Path(name), writer, nullptr, &error), 0) << name;
        EXPECT_NE(error, nullptr) << name;
        std::free(error);
        EXPECT_FALSE(std::filesystem::exists(folder.Path(name))) << name;
    }
}

// A source reporting a size or type the library cannot write is refused before any row.
class BadSource : public VectorWriter {
public:
    // The picture only satisfies the base constructor; its pixels are not served, because Size,
    // Type and Row are all overridden.
    BadSource(const TestPicture& p, int w, int h, int t) : VectorWriter(p), m_w(w), m_h(h), m_t(t) {}
    int Size(int, int, int* width, int* height) override { *width = m_w; *height = m_h; return 0; }
    int Type(int, int, int* type) override { *type = m_t; return 0; }
    // Counts the request and leaves the buffer unfilled; the test expects the count to stay 0.
    int Row(int, int, int, BYTE*) override { ++rows; return 0; }
    int rows = 0;

private:
    int m_w, m_h, m_t;
};

TEST(WriteFile, InsaneSizesAndTypesAreRefused)
{
    ScratchFolder folder;
    const TestPicture picture = MakeGradient(1, 1);
    // Covers a zero and a negative side, a side just over the limit, 2.7 billion bytes of pixels,
    // which is more than a signed 32-bit int holds, and a type that is refused.
    struct { int w, h, t; } cases[] = {
        {0, 5, ORV_TYPE_RGB24}, {5, -1, ORV_TYPE_RGB24}, {ORV_MAX_SIDE + 1, 1, ORV_TYPE_RGB24},
        {30000, 30000, ORV_TYPE_RGB24}, {5, 5, 7},
    };
    for (const auto& c : cases) {
        BadSource source(picture, c.w, c.h, c.t);
        EXPECT_EQ(Write(folder.Path("bad.png"), source), 0) << c.w << "x" << c.h << " type " << c.t;
        EXPECT_EQ(source.rows, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("bad.png")));
}

}
