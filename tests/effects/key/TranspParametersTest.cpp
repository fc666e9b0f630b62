/*
 * Checks the parameters of a key: their stored record, the tolerance and opacity curves, and the
 * colour samples picked for the "Super Screen" kind. Records are compared byte by byte, so a
 * change of layout shows up even if saving and loading still agree with each other. Samples and
 * the pick mode live outside the record, which is why the tests compare them separately. Loading
 * must either succeed completely or leave the target untouched.
 */
#include "effects/key/TranspParameters.h"

#include <gtest/gtest.h>

#include <climits>

#include "effects/key/KeyTestSupport.h"
#include "effects/key/Transparency.h"

namespace {

CPointList Curve(std::initializer_list<CPoint> points)
{
    CPointList c;
    for (const CPoint& p : points) c.Add(p);
    return c;
}

// The expected 92 bytes, spelled out by hand so that the layout is not checked against itself. Six
// longs take bytes 0..23 and the four corners bytes 24..55. Each curve is a two-byte count
// followed by x and y per point: tolerance starts at byte 56, opacity at byte 74. Tests that patch
// or cut a record rely on these offsets.
std::vector<BYTE> NewKeyRecord()
{
    std::vector<BYTE> r;
    for (int v : {0, 0, 0, 0, 0, 0}) PutLong(r, v);  // colour, reserved ×3, kind, smoothing
    for (int v : {0, 0, 0, 10000, 10000, 10000, 10000, 0}) PutLong(r, v);
    r.insert(r.end(), {2, 0});
    for (int v : {0, 10000, 10000, 10000}) PutLong(r, v);
    r.insert(r.end(), {2, 0});
    for (int v : {0, 0, 10000, 0}) PutLong(r, v);
    return r;
}

TEST(TranspParametersTest, NewKeyRecordBytes)
{
    CTranspParameters p;
    EXPECT_EQ(p.m_nPickMode, kPickContent);
    EXPECT_EQ(RecordOf(p), NewKeyRecord());
    CTransparency key;  // the key writes its parameters' record and nothing else
    EXPECT_EQ(RecordOf(key), NewKeyRecord());
}

TEST(TranspParametersTest, RecordRoundTripKeepsSamplesAndPickMode)
{
    CTranspParameters p;
    p.m_crKey = RGB(1, 2, 3);
    p.m_nReserved1 = -7, p.m_nReserved2 = 8, p.m_nReserved3 = INT_MIN;
    p.m_nKind = 42;  // not a kind the program sets: kept as stored
    p.m_nSmoothing = 4;
    p.m_ptCorner[0] = CPoint(-5, 12);
    p.m_ptCorner[3] = CPoint(INT_MAX, 3);
    p.m_Tolerance = Curve({{0, 1}, {500, 2}, {10000, 3}});
    p.m_Opacity = Curve({{0, 9}, {10000, 10}});
    // SetKeyColor records a sample only under this kind, so the odd kind 42 is set aside for the
    // call and restored afterwards. The call also replaces the key colour set above.
    p.m_nKind = kKeySuperScreen;
    p.m_nPickMode = kPickTransparency;
    p.SetKeyColor(RGB(9, 9, 9));  // a sample: never stored
    p.m_nKind = 42;
    const std::vector<BYTE> record = RecordOf(p);
    // The tolerance curve has three points instead of two, and one point is two longs, hence 8
    // bytes more. The picked sample adds nothing.
    EXPECT_EQ(record.size(), NewKeyRecord().size() + 8);

    CTranspParameters q;
    // The target starts with different contents to show what loading replaces and what it leaves
    // alone: the four-point curve must give way to the stored three points, while the pick mode
    // and the content sample must survive.
    q.m_nPickMode = kPickBorder;
    q.m_ContentSamples.AddTail(RGB(4, 5, 6));
    q.m_Tolerance = Curve({{0, 0}, {1, 1}, {2, 2}, {10000, 3}});
    LoadRecord(q, record);
    EXPECT_EQ(q.m_crKey, p.m_crKey);
    EXPECT_EQ(q.m_nReserved1, -7);
    EXPECT_EQ(q.m_nReserved2, 8);
    EXPECT_EQ(q.m_nReserved3, INT_MIN);
    EXPECT_EQ(q.m_nKind, 42);
    EXPECT_EQ(q.m_nSmoothing, 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(q.m_ptCorner[k], p.m_ptCorner[k]);
    EXPECT_EQ(q.m_Tolerance, p.m_Tolerance);
    EXPECT_EQ(q.m_Opacity, p.m_Opacity);
    EXPECT_EQ(q.m_nPickMode, kPickBorder);
    EXPECT_TRUE(q.m_TranspSamples.IsEmpty());
    EXPECT_EQ(q.m_ContentSamples.GetCount(), 1);
    EXPECT_EQ(RecordOf(q), record);
}

TEST(TranspParametersTest, DamagedRecordLeavesTheParametersAsTheyWere)
{
    CTranspParameters p;
    p.m_nKind = kKeyChroma;
    p.m_Tolerance = Curve({{0, 1}, {10000, 2}});
    const std::vector<BYTE> good = RecordOf(p);

    std::vector<std::vector<BYTE>> bad;
    // The cuts fall before the first byte, inside the second long, between the two bytes of the
    // tolerance count, and one byte before the end.
    for (size_t cut : {size_t(0), size_t(10), size_t(57), good.size() - 1}) bad.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
    // A tolerance curve that claims more points than the record holds.
    std::vector<BYTE> tooMany = good;
    // A count of 0xFFFF tells the archive that a 32-bit count follows. The inserted bytes are
    // 0x10000000 in little-endian order, over 268 million points.
    tooMany[56] = 0xFF, tooMany[57] = 0xFF;
    tooMany.insert(tooMany.begin() + 58, {0x00, 0x00, 0x00, 0x10});
    bad.push_back(tooMany);

    for (const std::vector<BYTE>& bytes : bad) {
        CTranspParameters q;
        q.m_crKey = RGB(7, 7, 7);
        try {
            LoadRecord(q, bytes);
            ADD_FAILURE() << "a record of " << bytes.size() << " bytes was read";
        } catch (CArchiveException* e) {
            // MFC exceptions are thrown as pointers, and the handler that ends them must release
            // them with Delete.
            e->Delete();
        }
        // Fields read before the failure must not show: apart from the colour set above, the
        // record has to equal that of new parameters.
        EXPECT_EQ(RecordOf(q), [] {
            CTranspParameters expected;
            expected.m_crKey = RGB(7, 7, 7);
            return RecordOf(expected);
        }());
    }
}

// One curve is given to both lookups. Opacity comes out as 9999 minus the curve value, limited to
// 0..9999: a value of 2500 gives 7499, and −1000 gives 9999.
struct CurveCase {
    std::vector<CPoint> points;
    int t;
    int tolerance;  // ToleranceAt
    int opacity;    // OpacityAt for the same curve
};

TEST(TranspParametersTest, CurveValues)
{
    const CurveCase cases[] = {
        {{{0, 0}, {10000, 10000}}, 2500, 2500, 7499},
        {{{0, 10000}, {10000, 0}}, 3333, 6667, 3332},
        // The first segment whose end reaches t; a point shared by two segments.
        {{{0, 0}, {5000, 5000}, {5000, 9000}, {10000, 9000}}, 5000, 5000, 4999},
        {{{0, 0}, {5000, 5000}, {5000, 9000}, {10000, 9000}}, 5001, 9000, 999},
        // Beyond the ends the outer segments go on.
        {{{0, 0}, {5000, 1000}}, 10000, 2000, 7999},
        {{{1000, 0}, {2000, 1000}}, 0, -1000, 9999},
        // Opacity is limited to 0..9999.
        {{{0, 10000}, {10000, 10000}}, 5000, 10000, 0},
        // Equal x: the span counts as 1.
        {{{0, 0}, {0, 400}}, 3, 1200, 8799},
        // Fewer than two points: a constant, or the new key's curves.
        {{{0, 1234}}, 9000, 1234, 8765},
        {{}, 5000, 10000, 9999},
        // Values from a damaged file: no overflow, limited to 32 bits.
        {{{0, INT_MIN}, {1, INT_MAX}}, 10000, INT_MAX, 0},
        {{{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}}, 0, -1, 9999},
    };
    for (const CurveCase& c : cases) {
        CTranspParameters p;
        // New parameters already hold two points per curve, which would otherwise come before
        // those of the case.
        p.m_Tolerance.RemoveAll();
        p.m_Opacity.RemoveAll();
        for (const CPoint& pt : c.points) p.m_Tolerance.Add(pt), p.m_Opacity.Add(pt);
        EXPECT_EQ(p.ToleranceAt(c.t), c.tolerance) << "t " << c.t << ", " << c.points.size() << " points";
        EXPECT_EQ(p.OpacityAt(c.t), c.opacity) << "t " << c.t << ", " << c.points.size() << " points";
    }
}

TEST(TranspParametersTest, SettingCurveValuesKeepsXAndIgnoresOtherIndexes)
{
    CTranspParameters p;
    p.SetToleranceValue(1, 300);
    p.SetOpacityValue(0, 700);
    // A new curve has two points, so 2 is the first index past its end.
    for (int bad : {-1, 2, INT_MAX}) {
        p.SetToleranceValue(bad, 1);
        p.SetOpacityValue(bad, 1);
    }
    EXPECT_EQ(p.m_Tolerance, Curve({{0, 10000}, {10000, 300}}));
    EXPECT_EQ(p.m_Opacity, Curve({{0, 700}, {10000, 0}}));
}

TEST(TranspParametersTest, PickedColoursGoToTheChosenListNewestFirst)
{
    CTranspParameters p;
    p.SetKeyColor(RGB(1, 1, 1));  // not "Super Screen": the colour only
    EXPECT_EQ(p.m_crKey, RGB(1, 1, 1));
    EXPECT_TRUE(p.m_ContentSamples.IsEmpty());

    p.m_nKind = kKeySuperScreen;
    const struct {
        LONG mode;
        CColorSampleList* list;
    } modes[] = {{kPickTransparency, &p.m_TranspSamples}, {kPickContent, &p.m_ContentSamples}, {kPickBorder, &p.m_BorderSamples}};
    for (const auto& m : modes) {
        p.m_nPickMode = m.mode;
        p.SetKeyColor(RGB(m.mode, 0, 1));
        p.SetKeyColor(RGB(m.mode, 0, 2));
        // Stops the test here if the count is wrong, since the GetAt calls below need both
        // entries.
        ASSERT_EQ(m.list->GetCount(), 2);
        EXPECT_EQ(m.list->GetAt(0), RGB(m.mode, 0, 2));
        EXPECT_EQ(p.m_crKey, RGB(m.mode, 0, 2));
    }
    EXPECT_EQ(p.m_BorderSamples.GetAt(1), RGB(kPickBorder, 0, 1));

    // A full list (257) loses its oldest sample and stays full.
    p.m_nPickMode = kPickTransparency;
    p.m_TranspSamples.RemoveAll();
    // AddHead leaves 256 at the front and 0 at the back. The next pick therefore pushes out 0, and
    // 1 becomes the last entry.
    for (int i = 0; i < 257; ++i) p.m_TranspSamples.AddHead(COLORREF(i));
    p.SetKeyColor(RGB(9, 9, 9));
    ASSERT_EQ(p.m_TranspSamples.GetCount(), 257);
    EXPECT_EQ(p.m_TranspSamples.GetAt(0), RGB(9, 9, 9));
    EXPECT_EQ(p.m_TranspSamples.GetAt(256), COLORREF(1));

    // Clearing affects just the list of the current pick mode, so the two content samples remain.
    p.ClearSamples();
    EXPECT_TRUE(p.m_TranspSamples.IsEmpty());
    EXPECT_EQ(p.m_ContentSamples.GetCount(), 2);
    p.m_nPickMode = 5;  // no list: nothing recorded, nothing cleared
    p.SetKeyColor(RGB(3, 3, 3));
    p.ClearSamples();
    EXPECT_EQ(p.m_ContentSamples.GetCount() + p.m_BorderSamples.GetCount(), 4);
}

TEST(TranspParametersTest, CopiesOwnEverything)
{
    CTranspParameters p;
    p.m_nKind = kKeySuperScreen;
    for (LONG mode : {kPickTransparency, kPickContent, kPickBorder}) {
        p.m_nPickMode = mode;
        p.SetKeyColor(RGB(mode, 1, 0));
        p.SetKeyColor(RGB(mode, 2, 0));
    }
    p.m_nReserved2 = 5;
    CTranspParameters q;
    // Assignment has to carry over more than the record does, so equal records alone would not
    // prove the copy complete.
    q = p;
    EXPECT_EQ(RecordOf(q), RecordOf(p));
    EXPECT_EQ(q.m_nPickMode, p.m_nPickMode);
    EXPECT_EQ(q.m_TranspSamples, p.m_TranspSamples);
    EXPECT_EQ(q.m_ContentSamples, p.m_ContentSamples);
    EXPECT_EQ(q.m_BorderSamples, p.m_BorderSamples);
    EXPECT_EQ(q.m_ContentSamples.GetAt(0), RGB(kPickContent, 2, 0));

    q.SetToleranceValue(0, 1);
    // The loop above ended in border mode, so this empties the border list of the copy; the
    // original must still have its two samples.
    q.ClearSamples();
    q.m_ptCorner[2] = CPoint(1, 1);
    EXPECT_EQ(p.ToleranceAt(0), 10000);
    EXPECT_EQ(p.m_BorderSamples.GetCount(), 2);
    EXPECT_EQ(p.m_ptCorner[2], CPoint(10000, 10000));

    CTransparency key;
    key.m_Params = p;
    CTransparency copy(key);
    EXPECT_EQ(RecordOf(copy), RecordOf(key));
}

TEST(ColorSampleListTest, SerializeAppendsOnLoad)
{
    CColorSampleList list;
    list.AddTail(RGB(1, 2, 3));
    list.AddHead(RGB(4, 5, 6));
    // Appending a list to itself must add the two entries present at the start and then stop, not
    // chase its own growing tail.
    list.AddTail(list);
    const std::vector<BYTE> bytes = RecordOf(list);
    std::vector<BYTE> expected{4, 0};
    for (COLORREF c : {RGB(4, 5, 6), RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3)}) PutLong(expected, int32_t(c));
    EXPECT_EQ(bytes, expected);

    CColorSampleList loaded;
    loaded.AddTail(RGB(9, 9, 9));
    LoadRecord(loaded, bytes);
    ASSERT_EQ(loaded.GetCount(), 5);
    EXPECT_EQ(loaded.GetAt(0), RGB(9, 9, 9));
    EXPECT_EQ(loaded.GetAt(4), RGB(1, 2, 3));

    // Three colours are still whole and the fourth lacks a byte. The count must stay at 5
    // afterwards, so not even the readable colours may be appended.
    std::vector<BYTE> shortRecord = bytes;
    shortRecord.pop_back();
    try {
        LoadRecord(loaded, shortRecord);
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        e->Delete();
    }
    EXPECT_EQ(loaded.GetCount(), 5);
}

}  // namespace
