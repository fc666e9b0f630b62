/*
 * Pins the filter catalogue to a table of expected entries and checks that filters made from it
 * own their values. The catalogue is read by position, and a filter finds its entry through the
 * same index, so the tests reach entries by number: 1 is Invert, 5 Emboss, 13 Mosaic and 20
 * Colorize. Tests that only read entries use a catalogue of their own, while making a CFilter
 * needs one that is installed first.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <typeinfo>

#include "FiltersTestSupport.h"
#include "effects/filters/Filter.h"

namespace {

struct Entry {
    const char* name;
    int templateId;
    const char* tool;  // empty: a pixel filter
    const char* valueTemplate;
    // Parameters as min, max, default (both frames) and label.
    std::vector<std::tuple<int, int, int, const char*>> params;
};

// The position in this array is the expected catalogue index. Filter records store that index, so
// moving or inserting an entry would tie saved filters to the wrong one; a new entry belongs at
// the end, with the counts of 21 below raised to match.
const Entry kEntries[] = {
    {"Black and white", 175, "", "", {}},
    {"Invert", 177, "", "", {}},
    {"Brightness and contrast", 174, "", "", {{-100, 100, 0, "Brightness"}, {-100, 100, 0, "Contrast"}}},
    {"Hue and saturation", 176, "", "", {{-180, 180, 0, "Hue"}, {-100, 100, 0, "Saturation"}}},
    {"Posterize", 178, "", "", {{2, 64, 2, "R"}, {2, 64, 2, "G"}, {2, 64, 2, "B"}}},
    {"Emboss", 181, "emboss_effect", "%d,%d,%d,%d,%c", {}},
    {"Faceted", 183, "facetted_effect", "%d,%d,%d,%d", {{1, 100, 7, "X"}, {1, 100, 7, "Y"}}},
    {"Graham", 185, "graham_filt", "%d,%d,%d,%d", {{1, 100, 3, "X"}, {1, 100, 3, "Y"}}},
    {"Hand drawing", 187, "hand_drawing", "%d,%d,%d,%d", {{1, 100, 3, "X"}, {1, 100, 3, "Y"}}},
    {"Heavy sharpening", 199, "heavysharp_filt", "%d,%d,%d,%d", {}},
    {"Maximum", 188, "maximum_effect", "%d,%d,%d,%d", {{1, 100, 3, "X"}, {1, 100, 3, "Y"}}},
    {"Median", 189, "median_filt", "%d,%d,%d,%d", {{1, 100, 3, "X"}, {1, 100, 3, "Y"}}},
    {"Minimum", 190, "minimum_effect", "%d,%d,%d,%d", {{1, 100, 3, "X"}, {1, 100, 3, "Y"}}},
    {"Mosaic", 191, "mosaic_effect", "%d,%d,%d,%d", {{1, 100, 3, "X"}, {1, 100, 3, "Y"}}},
    {"Note paper", 194, "zu_NotePaper", "%d,%d,%d",
     {{1, 100, 50, "Contrast"}, {1, 100, 50, "Relief"}, {1, 100, 50, "Grain"}}},
    {"Outline", 196, "outline_filt", "%d,%d,%d,%d", {{1, 100, 1, "X"}, {1, 100, 1, "Y"}}},
    {"Scatter", 197, "tornado_drawing", "%d,%d,%d,%d", {{1, 100, 1, "X"}, {1, 100, 1, "Y"}}},
    {"Sharpening", 199, "sharp_filt", "%d,%d,%d,%d", {}},  // the heavy sharpening dialog
    {"Smooth", 201, "smooth_simp", "%d,%d,%d,%d", {{1, 100, 1, "X"}, {1, 100, 1, "Y"}}},
    {"Crop", 179, "", "",
     {{0, 1000, 0, "Top left X(%*10)"}, {0, 1000, 0, "Top left Y(%*10)"}, {0, 1000, 1000, "Width (%*10)"},
      {0, 1000, 1000, "Height (%*10)"}}},
    {"Colorize", 312, "", "", {}},
};

TEST(FilterCatalogue, EntriesInTheirStoredOrder)
{
    CFilterCatalogue catalogue;
    ASSERT_EQ(catalogue.GetCount(), 21);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        const Entry& e = kEntries[i];
        const CFilterTool* tool = catalogue.GetAt(i);
        // Stops the test here, because the lines below dereference the pointer.
        ASSERT_NE(tool, nullptr);
        const CFilterParameters& d = tool->m_def;
        EXPECT_EQ(tool->GetName(), e.name);
        EXPECT_EQ(d.m_nTemplateId, e.templateId);
        EXPECT_EQ(d.m_strTool, e.tool);
        EXPECT_EQ(d.m_strTemplate, e.valueTemplate);
        EXPECT_EQ(d.m_strNote, "");
        // A knee at 5000, 5000 leaves time unchanged in CurveMap, so entries start with an even
        // run from start to end value.
        EXPECT_EQ(d.m_nKneeX, 5000);
        EXPECT_EQ(d.m_nKneeY, 5000);
        EXPECT_FALSE(d.m_bHasBool);
        // Tool-backed entries are plain entries with a builder; pixel filters have their own class.
        const bool toolBacked = *e.tool != 0;
        // typeid on the dereferenced pointer gives the class of the object itself, so a derived
        // class does not count as CFilterTool here.
        EXPECT_EQ(typeid(*tool) == typeid(CFilterTool), toolBacked);
        EXPECT_EQ(d.m_pfnBuild != nullptr, toolBacked);
        // Only Invert, at index 1, is not frame-local.
        EXPECT_EQ(bool(tool->IsFrameLocal()), i != 1);
        // The counts must agree before the loop indexes m_params by the expected list.
        ASSERT_EQ(d.GetParamCount(), int(e.params.size()));
        for (size_t k = 0; k < e.params.size(); ++k) {
            const auto& [min, max, def, label] = e.params[k];
            const CIntParam& p = *d.m_params[k];
            EXPECT_EQ(p.m_nMin, min);
            EXPECT_EQ(p.m_nMax, max);
            EXPECT_EQ(p.m_nStart, def);
            EXPECT_EQ(p.m_nEnd, def);
            EXPECT_EQ(p.m_strName, label);
        }
    }
    // Valid indexes run from 0 to 20, so these two lie just outside and must give null instead of
    // an entry.
    EXPECT_EQ(catalogue.GetAt(-1), nullptr);
    EXPECT_EQ(catalogue.GetAt(21), nullptr);
}

TEST(FilterCatalogue, OptionsOfEmbossAndColorize)
{
    CFilterCatalogue catalogue;
    const CFilterParameters& emboss = catalogue.GetAt(5)->m_def;
    EXPECT_TRUE(emboss.m_bHasAngle);
    EXPECT_EQ(emboss.m_nAngleStart, 0);
    EXPECT_EQ(emboss.m_nAngleEnd, 0);
    EXPECT_TRUE(emboss.m_bHasColor);
    // Both frames start at mid grey, which a filter record stores as 0x808080.
    EXPECT_EQ(emboss.m_crStart, RGB(128, 128, 128));
    EXPECT_EQ(emboss.m_crEnd, RGB(128, 128, 128));
    const CFilterParameters& colorize = catalogue.GetAt(20)->m_def;
    EXPECT_FALSE(colorize.m_bHasAngle);
    EXPECT_TRUE(colorize.m_bHasColor);
    EXPECT_EQ(colorize.m_crStart, 0u);
    EXPECT_EQ(colorize.m_crEnd, 0u);
}

TEST(FilterCatalogue, NewFiltersCopyTheirEntry)
{
    // Must come before the filter, whose constructor looks up its entry in the installed
    // catalogue.
    InstalledCatalogue catalogue;
    CFilter f(13);
    EXPECT_EQ(f.GetTool(), catalogue->GetAt(13));
    EXPECT_EQ(f.GetName(), "Mosaic");
    EXPECT_EQ(f.GetAlias(), "");
    ASSERT_EQ(f.m_values.GetParamCount(), 2);
    EXPECT_EQ(f.m_values.m_nTemplateId, 191);
    // Parameters are held through pointers, so copying only the pointers would let this 50 show up
    // in the entry, which must keep its default of 3.
    f.m_values.m_params[0]->m_nStart = 50;
    f.m_values.m_strTool = "changed";
    EXPECT_EQ(catalogue->GetAt(13)->m_def.m_params[0]->m_nStart, 3);
    EXPECT_EQ(catalogue->GetAt(13)->m_def.m_strTool, "mosaic_effect");

    // The copy constructor has to duplicate the parameters as well, or the 9 would replace the 50
    // in f.
    CFilter copy(f);
    copy.m_values.m_params[0]->m_nStart = 9;
    EXPECT_EQ(f.m_values.m_params[0]->m_nStart, 50);
    EXPECT_FALSE(CFilter(1).IsFrameLocal());
}

}
