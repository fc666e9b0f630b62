/*
 * Checks that a file write either replaces the whole target or leaves the old state and gives an
 * error text. Each test works in its own temporary folder and reads the content back. Counting the
 * folder's entries at the end exposes a leftover temporary file.
 */
#include "platform/win/AtomicWrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"

TEST(AtomicWrite, CreatesAndReplacesKeepingTheFileMode)
{
    TempFolder dir;
    std::string path = dir.File("a.ini");
    CString error;
    ASSERT_TRUE(WriteFileAtomically(path, "first", 5, &error)) << error;
    EXPECT_EQ(ReadText(path), "first");

    // Set by hand so that the mode seen after the second write has to come from the replaced file.
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, "second\n", 7));
    EXPECT_EQ(ReadText(path), "second\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // An empty content is a valid file too.
    ASSERT_TRUE(WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(ReadText(path), "");
    EXPECT_EQ(dir.Entries(), 1u) << "no temporary file left behind";
}

TEST(AtomicWrite, FailuresLeaveTheOldStateAndSayWhy)
{
    TempFolder dir;
    std::string folderTarget = dir.File("sub");
    ASSERT_EQ(mkdir(folderTarget.c_str(), 0700), 0);
    // Makes the folder non-empty, so losing its content would show.
    WriteText(dir.File("sub/keep"), "x");

    struct Case {
        std::string path;
    };
    const Case cases[] = {
        {folderTarget},                  // the target is a folder
        {folderTarget + "/"},            // a path naming a folder
        {dir.File("missing/a.ini")},     // the folder does not exist
        {""},
    };
    for (const Case& c : cases) {
        CString error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "data", 4, &error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
    }
    EXPECT_EQ(ReadText(dir.File("sub/keep")), "x");
    // The one entry is "sub" itself.
    EXPECT_EQ(dir.Entries(), 1u) << "no temporary file left behind";
}

TEST(AtomicWrite, ReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder dir;
    std::string path = dir.File("a.ini");
    WriteText(path, "old");
    // Without write permission on the folder no entry can be created or renamed in it, though the
    // old file stays readable.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
    CString error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", 3, &error));
    EXPECT_FALSE(error.empty());
    // Entries can be removed again only once the folder is writable.
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(dir.Entries(), 1u);
}
