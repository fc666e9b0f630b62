/*
 * Exercises a cache that keeps pictures by key, scaled to one cell size, and paints them on
 * request. The first Draw with a new size fails but sets that size; from then on AddDib and
 * AddBitmap store scaled copies, and Draw answers TRUE for the keys it finds. Another size empties
 * the cache, and a full cache drops its oldest entry. The fixture draws into a QImage so that
 * pixels can be compared, and sets a capacity of 3 so that the fourth entry overflows.
 */
#include "media/FrameBitmapCache.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "media/Image.h"

namespace {

// A bottom-up 24-bit DIB whose pixels all differ (or all share `fill`).
struct SourceDib {
    BITMAPINFO info{};
    std::vector<BYTE> bits;
    // Without fill the bytes depend on row and column, so a shifted or flipped picture shows. With
    // it, blue and green are fill and red is 255 - fill: 90 gives red 165, green 90, blue 90.
    SourceDib(int width, int height, int fill = -1)
    {
        info.bmiHeader = DibHeader24(width, height, 0);
        const int64_t stride = DibStride24(width);
        bits.assign(size_t(stride * height), 0);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                BYTE* p = &bits[size_t(r * stride + 3 * c)];
                p[0] = BYTE(fill >= 0 ? fill : 10 * r + c);
                p[1] = BYTE(fill >= 0 ? fill : 100 + 10 * r + c);
                p[2] = BYTE(fill >= 0 ? 255 - fill : 200 + c);
            }
    }
};

class FrameBitmapCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The capacity is static and outlives a test, so it is set anew for each one.
        CFrameBitmapCache::SetCapacity(3);
        image.fill(Qt::white);
    }
    // Adopts the cell size, as every owner does before adding.
    void Prime(CFrameBitmapCache& cache) { EXPECT_FALSE(cache.Draw(&dc, 0, cell)); }
    QRgb At(int x, int y) const { return image.pixel(x, y); }

    // The cell has a margin on every side within the 20 x 12 image, so paint outside it shows
    // against the white.
    const CRect cell{2, 3, 10, 7};  // 8 x 4
    QImage image{20, 12, QImage::Format_RGB32};
    // Has to stay below image: members are built in the order of their declaration, and dc takes
    // the address of image.
    CDC dc{&image};
};

TEST_F(FrameBitmapCacheTest, FirstDrawAdoptsTheSizeThenTheThumbnailDrawsExactly)
{
    CFrameBitmapCache cache;
    EXPECT_EQ(cache.GetSize(), CSize(0, 0));
    EXPECT_FALSE(cache.Draw(&dc, 5, cell));
    EXPECT_EQ(cache.GetSize(), CSize(8, 4));

    const SourceDib src(3, 2);
    cache.AddDib(5, cell, &src.info, src.bits.data());
    EXPECT_FALSE(cache.Draw(&dc, 6, cell));
    ASSERT_TRUE(cache.Draw(&dc, 5, cell));

    // The picture is the nearest-pixel resampling of the source, drawn bottom-up.
    std::vector<BYTE> want(size_t(DibStride24(8) * 4));
    StretchDibNearest(src.bits.data(), 3, 2, want.data(), 8, 4);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!cell.PtInRect(CPoint(x, y))) {
                ASSERT_EQ(At(x, y), qRgb(255, 255, 255)) << x << "," << y;
                continue;
            }
            // Memory row 0 is the lowest line. The cell's last line, y = 6, reads row 7 - 1 - 6 =
            // 0 and its first, y = 3, reads row 3. Each pixel is stored blue, green, red.
            const BYTE* p = &want[size_t(DibStride24(8) * (cell.bottom - 1 - y) + 3 * (x - cell.left))];
            ASSERT_EQ(At(x, y), qRgb(p[2], p[1], p[0])) << x << "," << y;
        }
}

TEST_F(FrameBitmapCacheTest, AnotherSizeEmptiesTheCache)
{
    CFrameBitmapCache cache;
    Prime(cache);
    const SourceDib src(3, 2);
    cache.AddDib(1, cell, &src.info, src.bits.data());
    cache.AddDib(2, cell, &src.info, src.bits.data());
    ASSERT_EQ(cache.GetCount(), 2);

    const CRect taller(2, 3, 10, 9);
    EXPECT_FALSE(cache.Draw(&dc, 1, taller));
    EXPECT_EQ(cache.GetCount(), 0);
    EXPECT_EQ(cache.GetSize(), CSize(8, 6));
    // Going back to the old size finds nothing either.
    EXPECT_FALSE(cache.Draw(&dc, 1, cell));
    // The call before this one has already switched the size back, so this miss shows that the
    // entry itself is gone.
    EXPECT_FALSE(cache.Draw(&dc, 1, cell));
    // The position does not matter, only the size.
    cache.AddDib(1, cell, &src.info, src.bits.data());
    EXPECT_TRUE(cache.Draw(&dc, 1, CRect(10, 6, 18, 10)));
}

TEST_F(FrameBitmapCacheTest, FullCacheDropsTheFirstAddedEvenWhenDrawnLast)
{
    CFrameBitmapCache cache;
    Prime(cache);
    const SourceDib src(3, 2);
    for (LONG key : {1, 2, 3}) cache.AddDib(key, cell, &src.info, src.bits.data());
    // Drawing key 1 must not renew it: entries leave in the order they were added, so key 4 pushes
    // out key 1 and not key 2.
    EXPECT_TRUE(cache.Draw(&dc, 1, cell));
    cache.AddDib(4, cell, &src.info, src.bits.data());
    EXPECT_EQ(cache.GetCount(), 3);
    EXPECT_FALSE(cache.Draw(&dc, 1, cell));
    for (LONG key : {2, 3, 4}) EXPECT_TRUE(cache.Draw(&dc, key, cell)) << key;
}

TEST_F(FrameBitmapCacheTest, TheNewerOfTwoEqualKeysIsDrawn)
{
    CFrameBitmapCache cache;
    Prime(cache);
    const SourceDib older(2, 2, 10), newer(2, 2, 90);
    cache.AddDib(7, cell, &older.info, older.bits.data());
    cache.AddDib(7, cell, &newer.info, newer.bits.data());
    ASSERT_TRUE(cache.Draw(&dc, 7, cell));
    EXPECT_EQ(At(cell.left, cell.top), qRgb(255 - 90, 90, 90));
}

TEST_F(FrameBitmapCacheTest, AddBitmapScalesTheBitmap)
{
    CFrameBitmapCache cache;
    Prime(cache);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 2));
    CDC source;
    source.SelectObject(&bitmap);
    source.FillSolidRect(CRect(0, 0, 2, 1), RGB(255, 0, 0));
    source.FillSolidRect(CRect(2, 0, 4, 1), RGB(0, 255, 0));
    source.FillSolidRect(CRect(0, 1, 4, 2), RGB(0, 0, 255));
    // A GDI bitmap can be selected into one device context at a time, so it is released before the
    // cache reads it.
    source.SelectObject(nullptr);

    cache.AddBitmap(3, cell, &bitmap);
    ASSERT_TRUE(cache.Draw(&dc, 3, cell));
    // Twice the size: columns 0-3 red and 4-7 green in the upper half, blue below.
    EXPECT_EQ(At(cell.left, cell.top), qRgb(255, 0, 0));
    EXPECT_EQ(At(cell.left + 3, cell.top + 1), qRgb(255, 0, 0));
    EXPECT_EQ(At(cell.left + 4, cell.top), qRgb(0, 255, 0));
    EXPECT_EQ(At(cell.right - 1, cell.top + 1), qRgb(0, 255, 0));
    EXPECT_EQ(At(cell.left, cell.top + 2), qRgb(0, 0, 255));
    EXPECT_EQ(At(cell.right - 1, cell.bottom - 1), qRgb(0, 0, 255));
}

TEST_F(FrameBitmapCacheTest, NothingIsStoredWithoutAUsableSizeOrSource)
{
    const SourceDib src(3, 2);
    CFrameBitmapCache fresh;  // no Draw yet: size 0 x 0
    // The cell passed here does not set the size; that takes an earlier Draw, so the picture is
    // dropped.
    fresh.AddDib(1, cell, &src.info, src.bits.data());
    EXPECT_EQ(fresh.GetCount(), 0);

    CFrameBitmapCache cache;
    Prime(cache);
    SourceDib wrong(3, 2);
    // Just the bit count differs from a usable DIB, so it alone causes the refusal.
    wrong.info.bmiHeader.biBitCount = 32;
    cache.AddDib(1, cell, &wrong.info, wrong.bits.data());
    cache.AddDib(2, cell, nullptr, src.bits.data());
    cache.AddBitmap(3, cell, nullptr);
    EXPECT_EQ(cache.GetCount(), 0);

    // A cell far bigger than any strip is not cached (and nothing huge is allocated).
    const CRect huge(0, 0, 100000, 100000);
    // At 3 bytes a pixel a single picture of this size would need about 30 GB.
    EXPECT_FALSE(cache.Draw(&dc, 1, huge));
    cache.AddDib(1, huge, &src.info, src.bits.data());
    EXPECT_FALSE(cache.Draw(&dc, 1, huge));
    EXPECT_EQ(cache.GetCount(), 0);
}

}  // namespace
