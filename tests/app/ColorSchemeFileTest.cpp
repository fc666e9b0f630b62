/*
 * Builds colour scheme files byte by byte and checks how CColorSchemeFile reads them and formats
 * them again. Header and Scheme append to a byte vector through Word, and Put stores the vector in
 * the data folder for Read to open. Both tests use the one name frel.cs, so each Put replaces the
 * file before it, and the missing-file case has to delete it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ColorSchemeFile.h"
#include "platform/win/Folders.h"

namespace {

// Little-endian words and scheme records, appended in order.
std::vector<BYTE>& Word(std::vector<BYTE>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
    return out;
}

// The name's length goes in a single byte, so names here must stay below 256 characters.
std::vector<BYTE>& Scheme(std::vector<BYTE>& out, const std::string& name, uint32_t first, int colors)
{
    out.push_back(BYTE(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    for (int i = 0; i < colors; ++i) Word(out, first + uint32_t(i));
    return out;
}

std::vector<BYTE> Header(uint32_t adaptive, uint32_t count, uint32_t perScheme)
{
    std::vector<BYTE> out;
    Word(out, 0x12345678);
    Word(out, adaptive);
    Word(out, count);
    return Word(out, perScheme);
}

CString Put(const std::vector<BYTE>& bytes)
{
    const CString path = GetDataFolder() + "frel.cs";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST(ColorSchemeFile, ReadsEverySchemeAndSkipsColoursBeyondThirteen)
{
    // With 15 colours a scheme, "Noon" is found only if the reader steps over Dusk's last two
    // colours as well. Its colours start at 0x200, so number 12 is 0x20C.
    std::vector<BYTE> file = Header(0, 2, 15);
    Scheme(file, "Dusk", 0x100, 15);
    Scheme(file, "Noon", 0x200, 15);
    // Starting from 7 shows that Read really stored the file's 0.
    BOOL adaptive = 7;
    std::vector<ColorScheme> schemes;
    ASSERT_EQ(CColorSchemeFile::Read(Put(file), adaptive, schemes), CColorSchemeFile::ReadResult::Read);
    EXPECT_EQ(adaptive, 0);
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_EQ(schemes[1].name, "Noon");
    EXPECT_EQ(schemes[1].colors[0], 0x200u);
    EXPECT_EQ(schemes[1].colors[12], 0x20Cu);

    // Written back with 13 colours a scheme.
    std::vector<BYTE> want = Header(0, 2, 13);
    Scheme(want, "Dusk", 0x100, 13);
    Scheme(want, "Noon", 0x200, 13);
    EXPECT_EQ(CColorSchemeFile::Format(0, schemes), want);
}

TEST(ColorSchemeFile, MissingAndUnreadableFilesChangeNothing)
{
    std::filesystem::remove(GetDataFolder() + "frel.cs");
    std::vector<ColorScheme> schemes(1);
    BOOL adaptive = 5;
    EXPECT_EQ(CColorSchemeFile::Read(GetDataFolder() + "frel.cs", adaptive, schemes),
              CColorSchemeFile::ReadResult::Missing);

    std::vector<BYTE> wrongMagic = Header(0, 0, 13);
    wrongMagic[0] = 0x77;
    // The header announces two schemes but only one follows.
    std::vector<BYTE> cutShort = Header(0, 2, 13);
    Scheme(cutShort, "Dusk", 1, 13);
    std::vector<BYTE> hugeCount = Header(0, 0x7FFFFFFF, 13);
    std::vector<BYTE> tooFewColours = Header(0, 1, 12);
    Scheme(tooFewColours, "A", 1, 12);
    // The last item is two bytes long, so it ends inside the first header word.
    for (const auto& bytes : {wrongMagic, cutShort, hugeCount, tooFewColours, std::vector<BYTE>{0x78, 0x56}}) {
        EXPECT_EQ(CColorSchemeFile::Read(Put(bytes), adaptive, schemes), CColorSchemeFile::ReadResult::Unreadable);
        EXPECT_EQ(adaptive, 5);
        EXPECT_EQ(schemes.size(), 1u);
    }
}

}
