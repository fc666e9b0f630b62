/*
 * Pins down the byte layout that CTextParameters::Serialize writes and reads. Expected records are
 * put together by hand from little-endian 32-bit numbers and length-prefixed strings, then
 * compared with what an archive stores. Loading the bytes and storing them again must give the
 * same record. A record cut short must raise an end-of-file exception and leave the target as it
 * was.
 */
#include "effects/text/TextParameters.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/Archive.h"
#include "support/ArchiveBytes.h"

namespace {
using Bytes = std::vector<BYTE>;

// Takes a non-const reference because the same Serialize both stores and loads, depending on the
// archive it is given.
Bytes Store(CTextParameters& t)
{
    return ArchiveBytes([&](CArchive& ar) { t.Serialize(ar); });
}

void Load(const Bytes& bytes, CTextParameters& t)
{
    LoadBytes(bytes, [&](CArchive& ar) { t.Serialize(ar); });
}

void Le32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(BYTE(v >> (8 * i)));
}

// A length below 255 takes one byte. Otherwise 0xFF comes first, then two length bytes, low one
// first: 312 characters give FF 38 01.
void Str(Bytes& b, const CString& s)
{
    if (s.size() < 0xFF) {
        b.push_back(BYTE(s.size()));
    } else {
        b.push_back(0xFF);
        b.push_back(BYTE(s.size()));
        b.push_back(BYTE(s.size() >> 8));
    }
    b.insert(b.end(), s.begin(), s.end());
}

// Every field distinct, so a swapped pair shows in the bytes.
CTextParameters Filled()
{
    CTextParameters t;
    t.m_bBold = 1;
    t.m_bItalic = 2;
    t.m_bStrikeOut = 3;
    t.m_bUnderline = 4;
    t.m_strFace = "DejaVu Sans";
    // Two values share this field: points in the upper 16 bits and the percentage in the lower,
    // here 18 and 30.
    t.m_nSize = (18 << 16) | 30;
    t.m_nStyle = 2;
    t.m_nShadowX = -7;
    t.m_nShadowY = 9;
    t.m_nBrightness = 200;
    t.m_nSmoothness = 15;
    t.m_nFirstX = -12345;
    t.m_nFirstY = 500000;
    t.m_nLastX = 150;
    t.m_nLastY = -500000;
    t.m_nDynamic = 1;
    t.m_bInvert = 1;
    t.m_nJustify = 2;
    t.m_strText = "First line\r\n" + CString(300, 'x');
    t.m_crText = RGB(1, 2, 3);
    t.m_crBack = RGB(250, 251, 252);
    return t;
}

TEST(TextParameters, NewRecordBytes)
{
    CTextParameters t;
    Bytes expected;
    for (int i = 0; i < 4; ++i) Le32(expected, 0);
    Str(expected, "Arial");
    Le32(expected, 24);  // 24 %, points not yet known
    for (int i = 0; i < 12; ++i) Le32(expected, 0);
    Str(expected, "");
    Le32(expected, 0);
    Le32(expected, 0xFFFFFF);
    EXPECT_EQ(Store(t), expected);
    // 16 bytes of flags, 6 for the face with its length, 4 for the size, 48 for twelve numbers, 1
    // for the empty text and 8 for two colours make 83.
    EXPECT_EQ(expected.size(), 83u);
}

TEST(TextParameters, FieldOrderAndRoundTrip)
{
    CTextParameters t = Filled();
    Bytes expected;
    for (uint32_t v : {1u, 2u, 3u, 4u}) Le32(expected, v);
    Str(expected, "DejaVu Sans");
    for (LONG v : {(18 << 16) | 30, 2, -7, 9, 200, 15, -12345, 500000, 150, -500000, 1, 1, 2})
        Le32(expected, uint32_t(v));
    Str(expected, t.m_strText);  // over 254 bytes: the 0xFF, 16-bit length form
    // Red is in the lowest byte, so RGB(1, 2, 3) is stored as 01 02 03 00.
    Le32(expected, 0x030201);
    Le32(expected, 0xFCFBFA);
    const Bytes bytes = Store(t);
    ASSERT_EQ(bytes, expected);

    CTextParameters back;
    Load(bytes, back);
    EXPECT_EQ(back.m_strFace, t.m_strFace);
    EXPECT_EQ(back.m_strText, t.m_strText);
    EXPECT_EQ(back.m_nFirstX, -12345);
    EXPECT_EQ(back.m_crBack, t.m_crBack);
    EXPECT_EQ(Store(back), bytes);
}

TEST(TextParameters, TruncatedRecordThrowsAndKeepsTheRecord)
{
    CTextParameters source = Filled();
    const Bytes bytes = Store(source);
    // Cut inside the flags, the face, the numbers, the text and the last colour.
    for (size_t keep : {size_t(3), size_t(20), size_t(40), size_t(100), bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        CTextParameters t;
        t.m_strText = "kept";
        const Bytes before = Store(t);
        bool threw = false;
        try {
            Load(Bytes(bytes.begin(), bytes.begin() + keep), t);
        } catch (CArchiveException* e) {
            // Another cause leaves threw false and fails the test. The exception arrives as a
            // pointer and has to be disposed of with Delete.
            threw = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(threw);
        EXPECT_EQ(Store(t), before);
    }
}

// Both ways of copying are tried, and each copy is changed afterwards, strings included; the
// original must still store the same bytes.
TEST(TextParameters, CopiesAreIndependent)
{
    CTextParameters original = Filled();
    const Bytes before = Store(original);

    CTextParameters copy(original);
    EXPECT_EQ(Store(copy), before);
    copy.m_strText = "changed";
    copy.m_strFace = "Other";
    copy.m_nSize = 50;
    copy.m_crText = 0x123456;

    CTextParameters assigned;
    assigned = original;
    assigned.m_strText += "more";
    assigned.m_nLastY = 1;

    EXPECT_EQ(Store(original), before);
}

}  // namespace
