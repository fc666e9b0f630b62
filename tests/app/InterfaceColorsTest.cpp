/*
 * Checks how CInterfaceColors gets its colours, either worked out from the window colour or read
 * from a scheme file. WithWindow supplies a fixed window colour in place of the system's, and
 * SchemeFile builds the files. ReadColorScheme picks the scheme named in m_strColorSchemeName and
 * returns 0 when the file could be used, even if that name is not in it, and 1 when it could not.
 * On 1 the object must keep its earlier state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <cstring>
#include <string>
#include <vector>

#include "app/InterfaceColors.h"
#include "platform/win/Folders.h"

namespace {
// Collects the file's bytes; i32 and scheme return the object itself, so a whole file can be
// written as one chain of calls.
struct SchemeFile {
    std::vector<BYTE> bytes;
    SchemeFile& i32(int32_t v)
    {
        BYTE b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
        return *this;
    }
    SchemeFile& scheme(const std::string& name, COLORREF first, int colors)
    {
        bytes.push_back(BYTE(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        for (int i = 0; i < colors; ++i) i32(int32_t(first + COLORREF(i)));
        return *this;
    }
    CString Write(const char* name) const
    {
        const CString path = GetDataFolder() + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        // Without the exception a file that could not be written would look like a missing one,
        // and the test of damaged files would pass for the wrong reason.
        if (!f) throw std::runtime_error("cannot write " + path);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

CInterfaceColors WithWindow(COLORREF window)
{
    CInterfaceColors colors;
    colors.SetWindowColorSource([window] { return window; });
    return colors;
}

TEST(InterfaceColors, TheAdaptiveTableSubtractsFromTheWindowColour)
{
    const CInterfaceColors white = WithWindow(RGB(255, 255, 255));
    // The differences from 255 are the amounts subtracted: entry 0 takes 0, 20 and 50 from red,
    // green and blue, and entry 6 takes nothing.
    const COLORREF want[kInterfaceColorCount] = {
        RGB(255, 235, 205), RGB(165, 185, 200), RGB(205, 215, 225), RGB(215, 225, 230), RGB(65, 195, 255),
        RGB(85, 115, 135),  RGB(255, 255, 255), RGB(85, 115, 135),  RGB(65, 95, 115),   RGB(255, 255, 235),
        RGB(235, 235, 215), RGB(255, 255, 235), RGB(165, 185, 200),
    };
    for (int i = 0; i < kInterfaceColorCount; ++i) EXPECT_EQ(white.GetInterfaceColor(i), want[i]) << i;

    const CInterfaceColors black = WithWindow(RGB(0, 0, 0));
    // An amount of 0 passes the channel through, so entry 6 stays black. Otherwise the result does
    // not drop below 10: entry 0 takes 0, 20 and 50 and gives 0, 10, 10.
    EXPECT_EQ(black.GetInterfaceColor(6), RGB(0, 0, 0));
    EXPECT_EQ(black.GetInterfaceColor(5), RGB(10, 10, 10));
    EXPECT_EQ(black.GetInterfaceColor(0), RGB(0, 10, 10));
    // A channel exactly 10 above the constant still becomes 10.
    EXPECT_EQ(WithWindow(RGB(30, 30, 60)).GetInterfaceColor(10), RGB(10, 10, 20));
}

TEST(InterfaceColors, TheChosenSchemeIsLoadedFromTheFile)
{
    SchemeFile file;
    // Not adaptive, two schemes of 15 colours. "Day" comes second, so it is read correctly only if
    // all 15 colours of "Night" are passed over.
    file.i32(0x12345678).i32(0).i32(2).i32(15);
    file.scheme("Night", 0x100, 15).scheme("Day", 0x200, 15);
    const CString path = file.Write("schemes15.cs");

    CInterfaceColors colors = WithWindow(RGB(255, 255, 255));
    colors.m_strColorSchemeName = "Day";
    EXPECT_EQ(colors.ReadColorScheme(path), 0);
    EXPECT_FALSE(colors.m_bAdaptColors);
    EXPECT_EQ(colors.m_strSchemeName, "Day");
    EXPECT_EQ(colors.GetInterfaceColor(0), 0x200u);
    EXPECT_EQ(colors.GetInterfaceColor(12), 0x20Cu);

    // A name not in the file leaves the adaptive scheme on.
    CInterfaceColors other = WithWindow(RGB(255, 255, 255));
    other.m_bAdaptColors = 0;
    // The comparison is case-sensitive, so "day" does not find "Day".
    other.m_strColorSchemeName = "day";
    EXPECT_EQ(other.ReadColorScheme(path), 0);
    EXPECT_TRUE(other.m_bAdaptColors);
    EXPECT_EQ(other.GetInterfaceColor(6), RGB(255, 255, 255));
}

TEST(InterfaceColors, AnAdaptiveFlagInTheFileWinsAndItsSchemesAreNotRead)
{
    SchemeFile file;
    // The second number is the adaptive flag. "Night" is in the file and asked for, yet no scheme
    // name may be taken over.
    file.i32(0x12345678).i32(1).i32(1).i32(13).scheme("Night", 0x100, 13);
    CInterfaceColors colors;
    colors.m_bAdaptColors = 0;
    colors.m_strColorSchemeName = "Night";
    EXPECT_EQ(colors.ReadColorScheme(file.Write("adaptive.cs")), 0);
    EXPECT_TRUE(colors.m_bAdaptColors);
    EXPECT_TRUE(colors.m_strSchemeName.empty());
}

TEST(InterfaceColors, MissingWrongOrDamagedFilesChangeNothing)
{
    SchemeFile wrong;
    wrong.i32(0x12345679).i32(0).i32(1).i32(13).scheme("Night", 0x100, 13);
    SchemeFile truncated;
    // "Night" is complete but "Day", the scheme asked for, stops after 5 of 13 colours; nothing of
    // it may be kept.
    truncated.i32(0x12345678).i32(0).i32(2).i32(13).scheme("Night", 0x100, 13).scheme("Day", 0x200, 5);
    SchemeFile few;
    few.i32(0x12345678).i32(0).i32(1).i32(12).scheme("Night", 0x100, 12);
    SchemeFile huge;
    // Multiplying these two counts overflows 32 bits, so a size worked out from them that way
    // could look small enough.
    huge.i32(0x12345678).i32(0).i32(0x7FFFFFFF).i32(0x7FFFFFFF).scheme("Night", 0x100, 13);
    const CString paths[] = {wrong.Write("wrong.cs"), truncated.Write("truncated.cs"), few.Write("few.cs"),
                             huge.Write("huge.cs"), "/nonexistent/frel.cs"};
    for (const CString& path : paths) {
        CInterfaceColors colors;
        // The flag starts at 0 so that a wrong switch to the adaptive colours can be seen.
        colors.m_bAdaptColors = 0;
        colors.m_strColorSchemeName = "Day";
        EXPECT_EQ(colors.ReadColorScheme(path), 1) << path;
        EXPECT_FALSE(colors.m_bAdaptColors) << path;
        EXPECT_TRUE(colors.m_strSchemeName.empty()) << path;
    }
}
}
