/*
 * Checks the reference-counted pixel buffer WA, its row accessor WAPIX and the clipped copy
 * between two buffers. A new WA starts with one reference, each accessor adds one for its
 * lifetime, and the buffer goes away when the last is dropped. So every test pairs its new with
 * ReleaseWA, and two of them compare WA::LiveCount to prove that nothing stays behind or dies
 * early.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "lib/Zuwa/Zuwa.h"

namespace {

struct KindCase {
    int kind;
    int width;
    int rowBytes;
    int paletteEntries;
};

// Widths are picked so that padding shows: 33 one-bit pixels need 5 bytes and 9 four-bit pixels
// also 5, both padded to 8, while 5 RGB pixels need 15 and get 16. Grey at width 4 is the case
// without padding.
const KindCase kKindCases[] = {{WA_KIND_BILEVEL, 33, 8, 2},
                               {WA_KIND_16COLORS, 9, 8, 16},
                               {WA_KIND_256COLORS, 5, 8, 256},
                               {WA_KIND_GREY, 4, 4, 256},
                               {WA_KIND_RGB, 5, 16, 0}};

TEST(WA, RowsFollowTheBitmapLayoutOfEachKind)
{
    for (const KindCase& c : kKindCases) {
        WA* wa = new WA(c.kind, c.width, 3, nullptr);
        WAINFO info{};
        wa->GetInfo(&info);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.rowBytes, c.rowBytes) << c.kind;
        PALETTEENTRY pe[256];
        EXPECT_EQ(wa->GetPaletteEntries(0, 256, pe), c.paletteEntries) << c.kind;
        EXPECT_EQ(wa->m_nRefs, 1);
        ReleaseWA(wa);
    }
}

TEST(WA, GivenRowsAreThePixelsAndNoneAreZeros)
{
    for (const KindCase& c : kKindCases) {
        std::vector<BYTE> rows(size_t(c.rowBytes) * 3);
        // The pattern runs through the padding bytes too, so the comparison below demands that
        // whole rows are copied, not just the visible pixels.
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = BYTE(i * 37 + 1);
        WA* copied = new WA(c.kind, c.width, 3, nullptr, rows.data());
        WA* zeros = new WA(c.kind, c.width, 3, nullptr, nullptr);
        EXPECT_EQ(std::vector<BYTE>(copied->m_pBits, copied->m_pBits + rows.size()), rows) << c.kind;
        EXPECT_EQ(std::vector<BYTE>(zeros->m_pBits, zeros->m_pBits + rows.size()), std::vector<BYTE>(rows.size()));
        EXPECT_EQ(copied->m_nRowBytes, c.rowBytes);
        ReleaseWA(copied);
        ReleaseWA(zeros);
    }
}

TEST(WA, PalettePlanesGiveEntriesAndGreyIsARamp)
{
    BYTE planes[768] = {};
    // The palette comes as three planes of 256 bytes, red, green, then blue, so these are the
    // parts of entry 3. Reading from entry 2 puts it in pe[1].
    planes[3] = 10, planes[256 + 3] = 20, planes[512 + 3] = 30;
    WA* pal = new WA(WA_KIND_256COLORS, 2, 2, planes);
    PALETTEENTRY pe[4];
    ASSERT_EQ(pal->GetPaletteEntries(2, 4, pe), 4);
    EXPECT_EQ(pe[1].peRed, 10);
    EXPECT_EQ(pe[1].peGreen, 20);
    EXPECT_EQ(pe[1].peBlue, 30);
    // Only entries 254 and 255 are left, so the count is cut from 10 to 2.
    EXPECT_EQ(pal->GetPaletteEntries(254, 10, pe), 2);
    ReleaseWA(pal);

    WA* grey = new WA(WA_KIND_GREY, 2, 2, planes); // planes ignored for grey
    ASSERT_EQ(grey->GetPaletteEntries(3, 1, pe), 1);
    EXPECT_EQ(pe[0].peRed, 3);
    EXPECT_EQ(pe[0].peBlue, 3);
    ReleaseWA(grey);
}

TEST(WA, BadKindsAndSizesThrowAndLeaveNothingBehind)
{
    // A throwing constructor gives the caller no pointer to release, so the count must already be
    // back where it was.
    const int live = WA::LiveCount();
    EXPECT_THROW(new WA(3, 10, 10, nullptr), std::invalid_argument);
    EXPECT_THROW(new WA(WA_KIND_RGB, 0, 10, nullptr), std::invalid_argument);
    EXPECT_THROW(new WA(WA_KIND_RGB, 10, -1, nullptr), std::invalid_argument);
    EXPECT_THROW(new WA(WA_KIND_RGB, WA_MAX_SIDE + 1, 1, nullptr), std::invalid_argument);
    // Neither side exceeds WA_MAX_SIDE here, yet the two together are refused.
    EXPECT_THROW(new WA(WA_KIND_RGB, WA_MAX_SIDE, WA_MAX_SIDE, nullptr), std::invalid_argument);
    EXPECT_EQ(WA::LiveCount(), live);
}

TEST(WA, AccessorHoldsAReferenceAndRefusesRowsOutside)
{
    WA* wa = new WA(WA_KIND_GREY, 4, 2, nullptr);
    WAPIX* pix = new WAPIX(wa, 1);
    EXPECT_EQ(wa->m_nRefs, 2);
    ReleaseWA(wa); // the accessor keeps it alive
    ASSERT_NE(pix->GetAccessToRow(1), nullptr);
    pix->GetAccessToRow(1)[3] = 77;
    EXPECT_EQ(pix->GetAccessToRow(1) - pix->GetAccessToRow(0), 4);
    EXPECT_EQ(pix->GetAccessToRow(2), nullptr);
    EXPECT_EQ(pix->GetAccessToRow(-1), nullptr);
    // The accessor now holds the last reference, so deleting it must lower the count by exactly
    // one.
    const int live = WA::LiveCount();
    delete pix;
    EXPECT_EQ(WA::LiveCount(), live - 1);

    // Placed in a caller's own block, as plug-ins do.
    WA* other = new WA(WA_KIND_RGB, 1, 1, nullptr);
    alignas(WAPIX) unsigned char block[sizeof(WAPIX)] = {};
    WAPIX* placed = new (block) WAPIX(other, 0);
    EXPECT_NE(placed->GetAccessToRow(0), nullptr);
    // An object placed in a caller's block has to be destroyed by hand. Only the destructor gives
    // its reference back, which brings the count from 2 to 1.
    placed->~WAPIX();
    EXPECT_EQ(other->m_nRefs, 1);
    ReleaseWA(other);
}

void Fill(WA* wa)
{
    WAPIX pix(wa, 1);
    // No byte becomes 0 at the sizes used here (1 to 60 for 4 by 4 RGB), so a zero in a
    // destination proves that it was not touched.
    for (int r = 0; r < wa->m_nHeight; ++r)
        for (int i = 0; i < wa->m_nRowBytes; ++i) pix.GetAccessToRow(r)[i] = BYTE(r * 16 + i + 1);
}

TEST(WA, CopyClipsToBothBuffers)
{
    WA* src = new WA(WA_KIND_RGB, 4, 4, nullptr);
    WA* dst = new WA(WA_KIND_RGB, 3, 3, nullptr);
    Fill(src);
    // Source (1, 1) to destination (2, -1): only column 2 of rows 0..1 lies inside.
    EXPECT_TRUE(WA::Copy(dst, WAPOINT{2, -1}, src, WAPOINT{1, 1}, 3, 3, 0));
    WAPIX s(src, 0), d(dst, 1);
    // Column 2 starts at byte 6 and source column 1 at byte 3. Destination row -1 takes source row
    // 1, so rows 0 and 1 take source rows 2 and 3.
    EXPECT_EQ(0, std::memcmp(d.GetAccessToRow(0) + 6, s.GetAccessToRow(2) + 3, 3));
    EXPECT_EQ(0, std::memcmp(d.GetAccessToRow(1) + 6, s.GetAccessToRow(3) + 3, 3));
    EXPECT_EQ(d.GetAccessToRow(0)[0], 0);
    EXPECT_EQ(d.GetAccessToRow(2)[6], 0);

    WA* grey = new WA(WA_KIND_GREY, 4, 4, nullptr);
    EXPECT_FALSE(WA::Copy(grey, WAPOINT{0, 0}, src, WAPOINT{0, 0}, 4, 4, 0)) << "kinds differ";
    EXPECT_FALSE(WA::Copy(dst, WAPOINT{0, 0}, src, WAPOINT{0, 0}, 1, 1, 1)) << "flags must be 0";
    ReleaseWA(grey);
    ReleaseWA(src);
    ReleaseWA(dst);
}

TEST(WA, CopyMovesSubBytePixelsOneByOne)
{
    WA* src = new WA(WA_KIND_BILEVEL, 16, 1, nullptr);
    WA* dst = new WA(WA_KIND_BILEVEL, 16, 1, nullptr);
    // The leftmost pixel is the highest bit: 0xA0 is 1010 0000. Moved right by 5, the two set
    // pixels land on bits 2 and 0, which makes 0x05.
    WAPIX(src, 1).GetAccessToRow(0)[0] = 0xA0; // pixels 0 and 2 set
    EXPECT_TRUE(WA::Copy(dst, WAPOINT{5, 0}, src, WAPOINT{0, 0}, 3, 1, 0));
    EXPECT_EQ(WAPIX(dst, 0).GetAccessToRow(0)[0], 0x05); // pixels 5 and 7
    EXPECT_EQ(WAPIX(dst, 0).GetAccessToRow(0)[1], 0x00);

    WA* nib = new WA(WA_KIND_16COLORS, 4, 1, nullptr);
    WAPIX(nib, 1).GetAccessToRow(0)[0] = 0x12;
    // Pixels 1, 2, 0, 0 must become 1, 1, 2, 0. A plain left-to-right copy would read pixel 1
    // after overwriting it and give 1, 1, 1, 0.
    EXPECT_TRUE(WA::Copy(nib, WAPOINT{1, 0}, nib, WAPOINT{0, 0}, 2, 1, 0)); // overlapping, rightwards
    EXPECT_EQ(WAPIX(nib, 0).GetAccessToRow(0)[0], 0x11);
    EXPECT_EQ(WAPIX(nib, 0).GetAccessToRow(0)[1], 0x20);
    ReleaseWA(nib);
    ReleaseWA(src);
    ReleaseWA(dst);
}

TEST(WA, KindIndexes)
{
    EXPECT_EQ(WAKindIndex(1), 0);
    EXPECT_EQ(WAKindIndex(2), 1);
    EXPECT_EQ(WAKindIndex(4), 2);
    EXPECT_EQ(WAKindIndex(8), 3);
    EXPECT_EQ(WAKindIndex(16), 4);
    // The powers of two map to their exponent, while 7, which is none of them, shares the last
    // index.
    EXPECT_EQ(WAKindIndex(7), 4);
}

} // namespace
