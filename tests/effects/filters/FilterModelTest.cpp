/*
 * Checks how filter values are interpolated, copied, stored and applied. Time runs from 0 to
 * 10000: CurveMap bends it around a knee, and ValueAt turns a time into a value between start and
 * end. The record tests compare archive bytes with records built by hand, which fixes the field
 * order of the file format. They rely on an installed catalogue, since a filter takes from its
 * entry whatever the record does not hold.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FiltersTestSupport.h"
#include "effects/filters/Filter.h"
#include "effects/filters/FilterDialogTemplates.h"
#include "effects/filters/FilterParameters.h"
#include "effects/filters/IntParam.h"

namespace {

struct ValueCase {
    int start, end, t, expected;
};

TEST(IntParam, ValueAtInterpolatesWithTruncatingRounding)
{
    // The expected value is start + ((end - start) * t + 5000) / 10000. For 0 to 1, a t of 4999
    // gives 9999 / 10000 = 0, and 5000 gives exactly 1.
    const ValueCase cases[] = {
        {0, 100, 0, 0},
        {0, 100, 5000, 50},
        {0, 100, 10000, 100},
        {0, 1, 4999, 0},
        {0, 1, 5000, 1},
        {-100, 100, 2500, -50},
        {10, 0, 5000, 6},  // (-50000 + 5000) / 10000 truncates to -4, not -5
        {7, 7, 3333, 7},
        // Values from a project file: the product needs 64 bits.
        {-2000000000, 2000000000, 5000, 0},
        {INT_MIN, INT_MAX, 10000, INT_MAX},
    };
    for (const ValueCase& c : cases) {
        // The widest range keeps clamping out of the test. The constructor sets start and end to
        // the default, so the case values are written afterwards.
        CIntParam p(INT_MIN, INT_MAX, 0, "p");
        p.m_nStart = c.start;
        p.m_nEnd = c.end;
        EXPECT_EQ(p.ValueAt(c.t), c.expected) << c.start << ".." << c.end << " at " << c.t;
    }
}

TEST(IntParam, ConstructionClampsTheDefaultIntoTheRange)
{
    const struct {
        int min, max, def, expected;
    } cases[] = {{1, 100, 50, 50}, {1, 100, 500, 100}, {1, 100, -3, 1}, {2, 64, 2, 2}};
    for (const auto& c : cases) {
        CIntParam p(c.min, c.max, c.def, "n");
        EXPECT_EQ(p.m_nStart, c.expected);
        EXPECT_EQ(p.m_nEnd, c.expected);
        EXPECT_EQ(p.m_strName, "n");
    }
}

TEST(FilterParameters, CurveMapFollowsTheKnee)
{
    // The knee is the point (kx, 10000 - ky), with a straight line on each side of it. With knee
    // 2000, 5000 a t of 1000 gives 1000 * 5000 / 2000 = 2500, and 6000 gives 5000 + 4000 * 5000 /
    // 8000 = 7500. Divisions truncate, so 7 * 5000 / 3000 gives 11. A knee X of 0 or 10000 leaves
    // one side without width, which must not lead to a division by zero.
    const struct {
        int kx, ky, t, expected;
    } cases[] = {
        {5000, 5000, 0, 0}, {5000, 5000, 1234, 1234}, {5000, 5000, 5000, 5000}, {5000, 5000, 9999, 9999},
        {5000, 5000, 10000, 10000},
        // Knee X 0: every t maps to (10000 - ky) + t * ky / 10000.
        {0, 3000, 0, 7000}, {0, 3000, 5000, 8500}, {0, 3000, 10000, 10000},
        // Knee X 10000: the end of the clip maps to 10000 - ky.
        {10000, 3000, 10000, 7000}, {10000, 3000, 5000, 3500},
        {2000, 5000, 1000, 2500}, {2000, 5000, 6000, 7500}, {3000, 5000, 7, 11},
        // A knee from a project outside 0..10000 is taken at the edge, without overflow.
        {INT_MIN, INT_MAX, 5000, 5000},
    };
    for (const auto& c : cases) {
        CFilterParameters p;
        p.m_nKneeX = c.kx;
        p.m_nKneeY = c.ky;
        EXPECT_EQ(p.CurveMap(c.t), c.expected) << "knee " << c.kx << "," << c.ky << " at " << c.t;
    }
}

// Only the address is compared, to show that assignment carries the builder along.
CString Builder(const CFilterParameters&, int) { return "x"; }

TEST(FilterParameters, AssignmentMakesIndependentCopies)
{
    CFilterParameters a;
    a.m_strName = "A";
    a.AddParam(0, 10, 5, "p");
    a.m_nTemplateId = 191;
    a.m_pfnBuild = Builder;
    a.m_crEnd = RGB(1, 2, 3);

    CFilterParameters b;
    // The target starts with two parameters of its own, so a count of 1 after the assignment shows
    // that they were replaced and not added to.
    b.AddParam(0, 1, 1, "old");
    b.AddParam(0, 1, 1, "old");
    b = a;
    ASSERT_EQ(b.GetParamCount(), 1);
    EXPECT_EQ(b.m_params[0]->m_strName, "p");
    EXPECT_EQ(b.m_nTemplateId, 191);
    EXPECT_EQ(b.m_pfnBuild, &Builder);
    EXPECT_EQ(b.m_crEnd, RGB(1, 2, 3));
    b.m_params[0]->m_nStart = 9;
    EXPECT_EQ(a.m_params[0]->m_nStart, 5);

    CFilterParameters c(a);
    c.m_params[0]->m_nEnd = 1;
    EXPECT_EQ(a.m_params[0]->m_nEnd, 5);
}

TEST(FilterParameters, DialogTemplateComesFromTheInstalledSource)
{
    // Hands out its own address as the handle for 181 and remembers the last id asked for.
    struct Templates : IFilterDialogTemplates {
        int asked = 0;
        DialogTemplateHandle FindDialogTemplate(int id) override
        {
            asked = id;
            return id == 181 ? this : nullptr;
        }
    } templates;
    CFilterParameters p;
    p.m_nTemplateId = 181;
    EXPECT_EQ(p.LoadDialogTemplate(), nullptr);  // nothing installed
    SetFilterDialogTemplates(&templates);
    EXPECT_EQ(p.LoadDialogTemplate(), &templates);
    p.m_nTemplateId = 173;
    EXPECT_EQ(p.LoadDialogTemplate(), nullptr);
    p.m_nTemplateId = -1;
    // Reset so that the 0 below proves a negative id is turned down without asking the source.
    templates.asked = 0;
    EXPECT_EQ(p.LoadDialogTemplate(), nullptr);
    EXPECT_EQ(templates.asked, 0);
    SetFilterDialogTemplates(nullptr);
}

class FilterRecord : public ::testing::Test {
protected:
    // Appends one parameter in record order and returns r, so that calls can be chained.
    static RecordBytes& Param(RecordBytes& r, int min, int max, int start, int end, const char* name)
    {
        return r.Int(min).Int(max).Int(start).Int(end).Str(name);
    }
    // The record of a Posterize filter aliased "P" whose R runs from 3 to 5.
    static Bytes PosterizeRecord()
    {
        RecordBytes r;
        // The record opens with the catalogue index, alias and name; the tool and its value
        // template are the last two strings before the parameter count.
        r.Int(4).Str("P").Str("Posterize").Str("").Str("").Str("").Int(3);
        Param(r, 2, 64, 3, 5, "R");
        Param(r, 2, 64, 2, 2, "G");
        Param(r, 2, 64, 2, 2, "B");
        // After two numbers and a string come the angle flag with its two angles, the colour flag
        // with its two colours, and the knee.
        r.Int(0).Int(0).Str("").Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).Int(5000).Int(5000);
        return r.bytes;
    }
    // Built before each test body, so filters made there by index find their entry.
    InstalledCatalogue catalogue;
};

TEST_F(FilterRecord, PixelFilterRecordBytes)
{
    CFilter f(4);
    f.m_strAlias = "P";
    f.m_values.m_params[0]->m_nStart = 3;
    f.m_values.m_params[0]->m_nEnd = 5;
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { f.Serialize(ar); }), PosterizeRecord());
}

TEST_F(FilterRecord, ToolFilterRecordBytesKeepTheUnusedFieldsZero)
{
    CFilter f(5);
    RecordBytes r;
    r.Int(5).Str("").Str("Emboss").Str("").Str("emboss_effect").Str("%d,%d,%d,%d,%c").Int(0);
    // Angle and colour are switched on here, and 0x808080 is RGB(128, 128, 128) for both frames.
    r.Int(0).Int(0).Str("").Int(1).Int(0).Int(0).Int(1).Int(0x808080).Int(0x808080).Int(5000).Int(5000);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { f.Serialize(ar); }), r.bytes);
    // Two new filters of an entry write the same bytes.
    CFilter g(5);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { g.Serialize(ar); }), r.bytes);
}

TEST_F(FilterRecord, LoadingRoundTripsAndTakesTheEntrysDialog)
{
    CFilter f;
    LoadBytes(PosterizeRecord(), [&](CArchive& ar) { f.Serialize(ar); });
    EXPECT_EQ(f.m_nIndex, 4);
    EXPECT_EQ(f.GetAlias(), "P");
    EXPECT_EQ(f.GetName(), "Posterize");
    ASSERT_EQ(f.m_values.GetParamCount(), 3);
    EXPECT_EQ(f.m_values.m_params[0]->m_nStart, 3);
    EXPECT_EQ(f.m_values.m_params[0]->m_nEnd, 5);
    EXPECT_EQ(f.m_values.m_params[2]->m_strName, "B");
    // The record holds no dialog id; 178 comes from the entry at the loaded index 4.
    EXPECT_EQ(f.m_values.m_nTemplateId, 178);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { f.Serialize(ar); }), PosterizeRecord());
}

TEST_F(FilterRecord, LoadedFilterKeepsTheRecordsToolAndTemplate)
{
    CFilter f(13);
    // These values differ from those of the Mosaic entry, so the checks can tell record from
    // entry. Tool, template and knee must come from the record, while the dialog id and the
    // builder, which it does not hold, come from entry 13.
    f.m_values.m_strTool = "other_tool";
    f.m_values.m_strTemplate = "%d";
    f.m_values.m_nKneeX = 100;
    f.m_values.m_nKneeY = 9000;
    const Bytes bytes = ArchiveBytes([&](CArchive& ar) { f.Serialize(ar); });
    CFilter g;
    LoadBytes(bytes, [&](CArchive& ar) { g.Serialize(ar); });
    EXPECT_EQ(g.m_values.m_strTool, "other_tool");
    EXPECT_EQ(g.m_values.m_strTemplate, "%d");
    EXPECT_EQ(g.m_values.m_nKneeX, 100);
    EXPECT_EQ(g.m_values.m_nKneeY, 9000);
    EXPECT_EQ(g.m_values.m_nTemplateId, 191);
    EXPECT_EQ(g.m_values.m_pfnBuild, catalogue->GetAt(13)->m_def.m_pfnBuild);
}

TEST_F(FilterRecord, BadRecordsRaiseTheArchiveExceptionAndLeaveTheFilter)
{
    const Bytes good = PosterizeRecord();
    std::vector<Bytes> bad;
    // Cuts the record at every third byte, starting with an empty one; n stays below the full
    // size, so the intact record is not among the bad ones.
    for (size_t n = 0; n < good.size(); n += 3) bad.emplace_back(good.begin(), good.begin() + long(n));
    Bytes negative = good;
    // The count starts at byte 19: 4 bytes of index, 2 for "P", 10 for "Posterize" and 1 for each
    // of three empty strings, as a short string takes one length byte before its text.
    negative[19] = 0xFF, negative[20] = 0xFF, negative[21] = 0xFF, negative[22] = 0xFF;  // count -1
    bad.push_back(negative);
    Bytes huge = good;
    // Byte 22 is the high byte of the little-endian count, which becomes 0x7F000003. It must be
    // refused for lack of data, not used to allocate.
    huge[22] = 0x7F;  // a count far beyond the bytes left
    bad.push_back(huge);
    // Confirms the offset used above, which would shift if the strings before the count changed.
    ASSERT_EQ(good[19], 3);

    for (const Bytes& b : bad) {
        CFilter f(0);
        f.m_strAlias = "kept";
        // A cause of -1 would mean that the load raised nothing. Many of these records still have
        // a readable index and alias, yet no part of them may reach the filter.
        EXPECT_NE(LoadCause(b, [&](CArchive& ar) { f.Serialize(ar); }), -1) << b.size() << " bytes";
        EXPECT_EQ(f.m_nIndex, 0);
        EXPECT_EQ(f.m_strAlias, "kept");
        EXPECT_EQ(f.m_values.m_strName, "Black and white");
        EXPECT_EQ(f.m_values.GetParamCount(), 0);
    }
}

TEST_F(FilterRecord, FiltersThatDoNotFitTheirEntryLeaveTheFrame)
{
    auto image = MakeImage(2, 2, 10, 20, 31);
    const Bytes before = PixelBytes(*image);

    CFilter outside;
    // The catalogue ends at 20, so -1 and 21 are the nearest indexes without an entry.
    for (int index : {-1, 21, 1000}) {
        outside.m_nIndex = index;
        outside.Process(nullptr, &outside.m_values, 0, image.get());
        EXPECT_EQ(outside.GetName(), "");
        EXPECT_EQ(outside.GetTool(), nullptr);
    }
    // Posterize lacking its last parameter, and Black and white with one too many.
    CFilter shorter(4);
    shorter.m_values.m_params.pop_back();
    shorter.Process(nullptr, &shorter.m_values, 0, image.get());
    CFilter longer(0);
    longer.m_values.AddParam(0, 1, 0, "extra");
    longer.Process(nullptr, &longer.m_values, 0, image.get());
    // Calls the entry directly, so the parameter count has to be checked there too and not only in
    // CFilter.
    catalogue->GetAt(4)->Process(nullptr, &shorter.m_values, 0, image.get());
    // One comparison covers all the calls above, since a change by any of them would remain in the
    // image.
    EXPECT_EQ(PixelBytes(*image), before);

    // A record with an unknown index still loads and round-trips.
    outside.m_nIndex = 99;
    const Bytes bytes = ArchiveBytes([&](CArchive& ar) { outside.Serialize(ar); });
    CFilter loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_nIndex, 99);
    // With no entry to supply a dialog id it stays at -1, for which LoadDialogTemplate gives null.
    EXPECT_EQ(loaded.m_values.m_nTemplateId, -1);
}

TEST_F(FilterRecord, WithoutACatalogueFiltersHaveNoEntry)
{
    // Takes away the catalogue that the fixture installed, so even the valid index 0 finds
    // nothing.
    SetFilterCatalogue(nullptr);
    CFilter f(0);
    EXPECT_EQ(f.GetTool(), nullptr);
    EXPECT_EQ(f.m_values.m_strName, "");
    // Without an entry to ask, a filter counts as frame-local.
    EXPECT_TRUE(f.IsFrameLocal());
}

}
