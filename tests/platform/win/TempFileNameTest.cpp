/*
 * Checks temporary file names and private folder creation against a real folder. A nonzero number
 * only builds a name, while zero searches for a free number and creates the file. On failure the
 * function returns 0 and leaves the name argument untouched.
 */
#include "platform/win/TempFileName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/win/Directory.h"
#include "TempFolder.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(TempFileName, AGivenNumberOnlyBuildsTheName)
{
    TempFolder dir;
    // The prefix is cut to three characters and the number is written in upper-case hex without
    // padding: LONGER with 0x1A2B gives LON1A2B.tmp.
    const struct {
        CString folder, prefix;
        UINT unique;
        CString expected;
    } cases[] = {
        {dir.Path() + "/", "AS", 0x3, dir.File("AS3.tmp")},
        {dir.Path(), "ASX", 0xFE, dir.File("ASXFE.tmp")},  // the separator is added
        {dir.Path() + "/", "LONGER", 0x1A2B, dir.File("LON1A2B.tmp")},
    };
    for (const auto& c : cases) {
        CString name;
        EXPECT_EQ(GetTempFileName(c.folder, c.prefix, c.unique, name), c.unique);
        EXPECT_EQ(name, c.expected);
    }
    EXPECT_EQ(dir.Entries(), 0u);
}

TEST(TempFileName, NumberZeroCreatesAFreshFileFromTheFirstTry)
{
    TempFolder dir;
    const CString folder = dir.Path() + "/";
    CString a, b;
    // The last argument is the number to try first; the result is the number actually used.
    EXPECT_EQ(GetTempFileName(folder, "AS", 0, a, 0x3), 0x3u);
    EXPECT_EQ(a, dir.File("AS3.tmp"));
    EXPECT_TRUE(Exists(a));
    // The same start again: the taken name is passed over.
    EXPECT_EQ(GetTempFileName(folder, "AS", 0, b, 0x3), 0x4u);
    EXPECT_EQ(b, dir.File("AS4.tmp"));
    struct stat st;
    ASSERT_EQ(stat(b.c_str(), &st), 0);
    // Only the owner may read or write the new file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);

    // Counting wraps in 16 bits and never uses 0; a start of 0 means 1.
    WriteText(dir.File("ASFFFF.tmp"), "taken");
    CString c, d;
    // FFFF is taken, and the next 16-bit value would be 0, which is skipped, so the search arrives
    // at 1.
    EXPECT_EQ(GetTempFileName(folder, "AS", 0, c, 0xFFFF), 0x1u);
    EXPECT_EQ(c, dir.File("AS1.tmp"));
    // A start of 0 becomes 1, which the file above already holds, so 2 is used.
    EXPECT_EQ(GetTempFileName(folder, "AS", 0, d, 0), 0x2u);
    EXPECT_EQ(ReadText(dir.File("ASFFFF.tmp")), "taken");
}

TEST(TempFileName, AFolderThatCannotTakeTheFileGivesZero)
{
    TempFolder dir;
    WriteText(dir.File("plain"), "");
    // One folder does not exist and the other is a regular file; both must end the search with 0.
    for (const CString& folder : {dir.File("missing/"), dir.File("plain/")}) {
        CString name = "unchanged";
        EXPECT_EQ(GetTempFileName(folder, "AS", 0, name, 1), 0u) << folder;
        EXPECT_EQ(name, "unchanged");
    }
}

TEST(CreateDirectory, MakesAPrivateFolderOnce)
{
    TempFolder dir;
    const CString path = dir.File("AutoSave");
    EXPECT_TRUE(CreateDirectory(path));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(CreateDirectory(path));
    // Missing parents are not created, so this fails.
    EXPECT_FALSE(CreateDirectory(dir.File("missing/AutoSave")));
}

}  // namespace
