/*
 * Checks how a parameter record moves between its three forms: the object, the 240-byte block and
 * the archive bytes. Distinct() supplies a record in which a swapped or skipped field shows up,
 * and At() reads the block by raw byte offset, independently of its member names. The remaining
 * tests cover texts too long for the block, an archive that ends early, and the reset to defaults.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/ArchiveBytes.h"
#include "transitions/TransitionParameters.h"

namespace {
int32_t At(const TransitionParamBlock& block, size_t offset)
{
    int32_t v;
    // Copying the four bytes avoids reading the block through a pointer of another type.
    std::memcpy(&v, reinterpret_cast<const BYTE*>(&block) + offset, 4);
    return v;
}

// A record with a distinct value in every field.
CTransitionParameters Distinct()
{
    CTransitionParameters p;
    p.m_strToolName = "Iris round";
    int v = 1;
    // Gives 1001 to the first field, 1002 to the next and so on, none of them a default value.
    for (auto f : CTransitionParameters::kFields) p.*f = 1000 + v++;
    p.m_strCustomLabel = "Bands";
    // Negative, so a lost sign would be noticed.
    p.m_nCustomValue = -7;
    p.m_nCustomMax = 20;
    return p;
}
}

TEST(TransitionParameters, FieldsLieAtTheirBlockOffsets)
{
    // The block starts with its size at 0 and the 64-byte name at 4. The 25 numbers run from 68 to
    // 164, four bytes apart. The 64-byte label follows at 168, then the custom value at 232 and
    // its maximum at 236, which ends the block at 240.
    const struct {
        CTransitionParameters::Field field;
        size_t offset;
    } rows[] = {
        {&CTransitionParameters::m_nStartPercent, 68}, {&CTransitionParameters::m_nEndPercent, 72},
        {&CTransitionParameters::m_bStartPoint, 76}, {&CTransitionParameters::m_nStartX, 80},
        {&CTransitionParameters::m_nStartY, 84}, {&CTransitionParameters::m_bEndPoint, 88},
        {&CTransitionParameters::m_nEndX, 92}, {&CTransitionParameters::m_nEndY, 96},
        {&CTransitionParameters::m_bBorderSupported, 100}, {&CTransitionParameters::m_bColorBorder, 104},
        {&CTransitionParameters::m_nBorderSize, 108}, {&CTransitionParameters::m_crBorder, 112},
        {&CTransitionParameters::m_bAngleSupported, 116}, {&CTransitionParameters::m_bAngle45, 120},
        {&CTransitionParameters::m_nAngle, 124}, {&CTransitionParameters::m_bPushOutSupported, 128},
        {&CTransitionParameters::m_bPushOut, 132}, {&CTransitionParameters::m_bReverse, 136},
        {&CTransitionParameters::m_bShowActualSources, 140}, {&CTransitionParameters::m_nReserved1, 144},
        {&CTransitionParameters::m_nReserved2, 148}, {&CTransitionParameters::m_nReserved3, 152},
        {&CTransitionParameters::m_bSmoothingSupported, 156}, {&CTransitionParameters::m_nSmoothing, 160},
        {&CTransitionParameters::m_bCustomSupported, 164}, {&CTransitionParameters::m_nCustomValue, 232},
        {&CTransitionParameters::m_nCustomMax, 236},
    };
    const CTransitionParameters p = Distinct();
    TransitionParamBlock block;
    p.ToParamBlock(block);
    EXPECT_EQ(At(block, 0), 240);
    for (const auto& row : rows) EXPECT_EQ(At(block, row.offset), p.*row.field) << "offset " << row.offset;
    EXPECT_STREQ(reinterpret_cast<const char*>(&block) + 4, "Iris round");
    EXPECT_STREQ(reinterpret_cast<const char*>(&block) + 168, "Bands");
}

TEST(TransitionParameters, DefaultRecordAsBlock)
{
    TransitionParamBlock block;
    // Fills the block with a value no field should end up with, so a field that ToParamBlock skips
    // cannot pass for a zero.
    std::memset(&block, 0xAB, sizeof block);
    CTransitionParameters().ToParamBlock(block);
    EXPECT_EQ(At(block, 0), 240);
    EXPECT_EQ(At(block, 68), 0);
    EXPECT_EQ(At(block, 72), 100);
    for (size_t offset : {80, 84, 92, 96}) EXPECT_EQ(At(block, offset), 5000);
    for (size_t offset : {76, 88, 100, 108, 124, 136, 160, 164, 232, 236}) EXPECT_EQ(At(block, offset), 0);
    EXPECT_EQ(block.name[0], 0);
    EXPECT_EQ(block.label[0], 0);
}

TEST(TransitionParameters, LongTextsAreCutToFitTheirFields)
{
    CTransitionParameters p;
    // 70 characters are clearly too long, while the 64 of the label below just fill the field and
    // leave no room for the zero byte. Both come back as 63.
    p.m_strToolName = CString(70, 'n');
    p.m_strCustomLabel = CString(64, 'l');
    TransitionParamBlock block;
    p.ToParamBlock(block);
    CTransitionParameters back;
    back.FromParamBlock(block);
    EXPECT_EQ(back.m_strToolName, CString(63, 'n'));
    EXPECT_EQ(back.m_strCustomLabel, CString(63, 'l'));

    // A field without a zero byte gives its 64 characters and nothing beyond.
    std::memset(block.name, 'x', sizeof block.name);
    std::memset(block.label, 'y', sizeof block.label);
    back.FromParamBlock(block);
    EXPECT_EQ(back.m_strToolName, CString(64, 'x'));
    EXPECT_EQ(back.m_strCustomLabel, CString(64, 'y'));
}

TEST(TransitionParameters, BlockToRecordAndBackKeepsEveryByteThatMatters)
{
    TransitionParamBlock block;
    std::memset(&block, 0, sizeof block);
    block.size = 12345;  // not looked at
    std::strcpy(block.name, "Wipe");
    std::strcpy(block.label, "Bands");
    // Gives 7, 4, 1, -2 and so on: different values, most of them negative, which must pass
    // through without being limited to a range.
    for (int i = 0; i < TransitionParamBlock::kFieldCount; ++i) block.fields[i] = -3 * i + 7;
    block.customValue = 9;
    block.customMaximum = 11;
    CTransitionParameters p;
    p.FromParamBlock(block);
    TransitionParamBlock again;
    p.ToParamBlock(again);
    EXPECT_EQ(again.size, 240);
    EXPECT_EQ(std::memcmp(again.fields, block.fields, sizeof block.fields), 0);
    // Compares the four letters and the zero byte; what follows the terminator carries no meaning.
    // The label below is compared in the same way, five letters and a zero.
    EXPECT_EQ(std::memcmp(again.name, block.name, 5), 0);
    EXPECT_EQ(std::memcmp(again.label, block.label, 6), 0);
    EXPECT_EQ(again.customValue, 9);
    EXPECT_EQ(again.customMaximum, 11);
}

TEST(TransitionParameters, ArchiveRoundTripAndLayout)
{
    const CTransitionParameters p = Distinct();
    // Serialize both loads and stores, so it is not const. Storing leaves the record as it is,
    // which the later comparison with p relies on.
    const auto bytes = ArchiveBytes([&](CArchive& ar) { const_cast<CTransitionParameters&>(p).Serialize(ar); });
    // Counted name, 25 int32, counted label, value and maximum.
    EXPECT_EQ(bytes.size(), 108u + 1 + 10 + 1 + 5);
    CTransitionParameters back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == p);

    // The target starts out with other values, so empty texts and zeros in the archive must really
    // overwrite what was there.
    CTransitionParameters empty, emptyBack = Distinct();
    LoadBytes(ArchiveBytes([&](CArchive& ar) { empty.Serialize(ar); }), [&](CArchive& ar) { emptyBack.Serialize(ar); });
    EXPECT_TRUE(emptyBack == empty);
}

TEST(TransitionParameters, CutRecordChangesNothing)
{
    auto bytes = ArchiveBytes([](CArchive& ar) { CTransitionParameters q = Distinct(); q.Serialize(ar); });
    // The cut falls inside the last number, the custom maximum. By then the name, the fields and
    // the label have been read, so the record can stay unchanged only if nothing is assigned until
    // the whole read has succeeded.
    bytes.resize(bytes.size() - 3);
    CTransitionParameters p;
    p.m_strToolName = "Kept";
    EXPECT_NE(LoadCause(bytes, [&](CArchive& ar) { p.Serialize(ar); }), -1);
    CTransitionParameters expected;
    expected.m_strToolName = "Kept";
    EXPECT_TRUE(p == expected);
}

TEST(TransitionParameters, SetDefaultsKeepsTheToolNameAndSelfAssignmentChangesNothing)
{
    CTransitionParameters p = Distinct();
    CTransitionParameters& same = p;
    p = same;
    EXPECT_TRUE(p == Distinct());
    p.SetDefaults();
    CTransitionParameters expected;
    expected.m_strToolName = "Iris round";
    EXPECT_TRUE(p == expected);
}
