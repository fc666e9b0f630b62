/*
 * Checks that identifiers compare by value and that result codes separate success from failure.
 */
#include "platform/win/Guid.h"
#include "platform/win/HResult.h"

#include <gtest/gtest.h>

TEST(Records, IdentifiersCompareByValue)
{
    GUID a = {0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
    GUID b = a;
    EXPECT_TRUE(a == b);
    b.Data4[7] = 9;
    EXPECT_TRUE(a != b);
    // The two differ just in the last byte, 8 against 9, so the ordering has to compare right to
    // the end.
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(IsEqualGUID(a, GUID_NULL));
}

TEST(Records, ResultCodesAreNegativeOnFailure)
{
    for (HRESULT hr : {E_FAIL, E_INVALIDARG, E_OUTOFMEMORY, E_NOINTERFACE, E_POINTER, E_NOTIMPL})
        EXPECT_TRUE(FAILED(hr) && !SUCCEEDED(hr)) << std::hex << hr;
    EXPECT_TRUE(SUCCEEDED(S_OK) && SUCCEEDED(S_FALSE));
}
