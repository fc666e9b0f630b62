/*
 * Checks the life of a global memory block: allocation, size, counted locks and release. Handles
 * that were already freed, null handles and huge sizes must be refused with a null, zero or
 * unchanged handle.
 */
#include "platform/win/GlobalMemory.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(GlobalMemory, BlocksAreZeroedSizedAndLockCounted)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, 281);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 281u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(bytes, nullptr);
    for (size_t i = 0; i < 281; ++i) ASSERT_EQ(bytes[i], 0) << i;
    DROPFILES header{20, {0, 0}, FALSE, FALSE};
    std::memcpy(bytes, &header, sizeof header);
    EXPECT_EQ(GlobalLock(h), bytes) << "a second lock sees the same bytes";
    // Two locks are held: the first unlock leaves one and gives TRUE, the second reaches zero and
    // gives FALSE.
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block stays harmless";
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, StaleAndImpossibleHandlesAreRefused)
{
    HGLOBAL h = GlobalAlloc(GHND, 8);
    ASSERT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h) << "a second free is refused";
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    // 2^40 bytes is one tebibyte, beyond what the allocator accepts.
    EXPECT_EQ(GlobalAlloc(GHND, size_t(1) << 40), nullptr);
}
