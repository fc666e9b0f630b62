/*
 * Writes a list of two transitions to archive bytes and reads it back, first whole, then cut
 * short, then from a count with nothing behind it. The transitions read before a failure must stay
 * in the target list, and the failure itself must still reach the caller.
 */
#include <gtest/gtest.h>

#include "support/ArchiveBytes.h"
#include "transitions/CustomTransitions.h"

namespace {
CTransitionArray Two()
{
    CTransitionArray list;
    for (const char* alias : {"Slow wipe", "Soft iris"}) {
        auto t = std::make_unique<CTransition>();
        t->m_strAlias = alias;
        // Skips the five characters of "Slow " or "Soft ", leaving "wipe" and "iris".
        t->m_params.m_strToolName = alias + 5;
        t->m_nToolIndex = int(list.size()) + 3;
        list.push_back(std::move(t));
    }
    return list;
}
}

TEST(CustomTransitions, WrittenListReadsBack)
{
    const CTransitionArray list = Two();
    const auto bytes = ArchiveBytes([&](CArchive& ar) { WriteCustomTransitions(ar, list); });
    CTransitionArray back;
    LoadBytes(bytes, [&](CArchive& ar) { ReadCustomTransitions(ar, back); });
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(*back[i] == *list[i]);
}

TEST(CustomTransitions, ReadingStopsAtTheFirstDamagedRecordKeepingTheOthers)
{
    auto bytes = ArchiveBytes([](CArchive& ar) { WriteCustomTransitions(ar, Two()); });
    // Takes the last byte from the second record, so the first one is still complete.
    bytes.pop_back();
    CTransitionArray back;
    EXPECT_NE(LoadCause(bytes, [&](CArchive& ar) { ReadCustomTransitions(ar, back); }), -1);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetAlias(), "Slow wipe");

    // A count far beyond the bytes reserves nothing and ends at the end of the data.
    const auto huge = ArchiveBytes([](CArchive& ar) { ar << LONG(0x7FFFFFFF); });
    CTransitionArray none;
    EXPECT_NE(LoadCause(huge, [&](CArchive& ar) { ReadCustomTransitions(ar, none); }), -1);
    EXPECT_TRUE(none.empty());
    // With no bytes at all, reading already fails at the count.
    EXPECT_NE(LoadCause({}, [&](CArchive& ar) { ReadCustomTransitions(ar, none); }), -1);
    EXPECT_TRUE(none.empty());
}
