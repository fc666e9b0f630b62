/*
 * Pins the stored form of a point list: a count, then x and y of each point as 32-bit
 * little-endian numbers. One test saves and loads a list, the other loads a count its data cannot
 * fill.
 */
#include <gtest/gtest.h>

#include "platform/framework/ArchiveException.h"
#include "media/PointList.h"
#include "support/ArchiveBytes.h"

namespace {
TEST(PointList, StoresACountAndEightBytesAPoint)
{
    CPointList list;
    list.Add({0, 128});
    list.Add({-1, 256});
    list.InsertAt(1, {5, 0});
    EXPECT_EQ(list.GetAt(1), CPoint(5, 0));
    const auto bytes = ArchiveBytes([&](CArchive& ar) { list.Serialize(ar); });
    // The count takes two bytes, then come (0,128), (5,0) and (-1,256): 2 + 3 * 8 = 26 bytes.
    const std::vector<BYTE> want = {3, 0, 0, 0, 0, 0, 128, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0,
                                    0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0};
    EXPECT_EQ(bytes, want);
    CPointList back;
    // This point must be gone after loading, which replaces the list rather than adding to it.
    back.Add({9, 9});
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back, list);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
}

TEST(PointList, AHugeCountWithFewBytesIsRefusedAndKeepsTheList)
{
    // FF FF announces a 32-bit count, here 2147483647, followed by a single point.
    const std::vector<BYTE> bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 0, 0};
    CPointList list;
    list.Add({1, 2});
    bool refused = false;
    try {
        LoadBytes(bytes, [&](CArchive& ar) { list.Serialize(ar); });
    } catch (CArchiveException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(list.GetCount(), 1);
}
}
