/*
 * Pins the path, sequence-name, sorting, time-text, file-kind and drop-block routines, largely
 * with tables of inputs and expected results. The string routines need no files, so their paths
 * are made up. Tests that need real files use a fixture which builds an empty folder named after
 * the running test and removes it afterwards. Drop blocks are read back byte by byte and freed by
 * the test that asked for them.
 */
#include "media/FileRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

TEST(PathRoutines, ShortenPath)
{
    const CString path = "/home/user/clip01.avi";  // 21 characters
    ASSERT_EQ(path.size(), 21u);
    struct Case {
        CString path;
        int max;
        CString want;
    };
    // A path longer than max becomes its start, three dots and the extension without its own dot.
    // For max 12 the start gets 12 - 3 - 3 = 6 characters, "/home/", which gives "/home/...avi".
    // Lengths count bytes: in the é row 8 - 6 = 2 would end inside the two-byte letter, so just
    // the slash is kept. Without an extension the dots remain even when max is below 3.
    const Case cases[] = {
        {path, 12, "/home/...avi"},
        {path, 20, "/home/user/cli...avi"},
        {path, 21, path},
        {path, 30, path},
        {path, 7, "/...avi"},
        {path, 6, path},  // less than 3 + 3 + 1: no room for a start
        {path, -5, path},
        {"/home/user/clipfolder", 10, "/home/u..."},
        {"/home/user/clipfolder", 2, "..."},  // never a negative count
        {"/home/user/clipfolder", 0, "..."},
        {"/é/clip.avi", 8, "/...avi"},  // the cut never splits a character
        // A lone dot is an extension of length 0: below 3 + 0 + 1 the path stays.
        {"ab.", 1, "ab."},
        {"abcdef.", 3, "abcdef."},
        {"abcdef.", 5, "ab..."},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenPath(c.path, c.max), c.want) << c.path << " to " << c.max;
}

TEST(PathRoutines, NamesFoldersAndPrefixes)
{
    EXPECT_EQ(GetFileNameExt("/a/b/c.avi"), "c.avi");
    EXPECT_EQ(GetFileNameExt("c.avi"), "c.avi");
    EXPECT_EQ(GetFileFolder("/a/b/c.avi"), "/a/b/");
    EXPECT_EQ(GetFileFolder("c.avi"), "");

    struct Case {
        CString prefix, path, want;
    };
    // The prefix is cut from the caller's string in place and must match byte for byte. One that
    // is longer than the path, as in the third row, leaves the path whole.
    const Case cases[] = {
        {"/proj/", "/proj/media/a.avi", "media/a.avi"},
        {"/Proj/", "/proj/media/a.avi", "/proj/media/a.avi"},  // case counts
        {"/proj/media/a.avi/", "/proj/media/a.avi", "/proj/media/a.avi"},
        {"", "/proj/a.avi", "/proj/a.avi"},
    };
    for (const Case& c : cases) {
        CString path = c.path;
        StripPathPrefix(c.prefix, path);
        EXPECT_EQ(path, c.want) << c.prefix;
    }
}

TEST(PathRoutines, IsFullPath)
{
    // One leading slash is enough for a full path, but one leading backslash is not: there it
    // takes a drive or a double backslash.
    const std::pair<const char*, BOOL> cases[] = {
        {"/home/x.avi", TRUE},        {"C:\\clips\\x.avi", TRUE}, {"\\\\server\\share\\x.avi", TRUE},
        {"//server/share/x.avi", TRUE}, {"folder\\file.avi", FALSE}, {"folder/file.avi", FALSE},
        {"", FALSE},                  {"\\x.avi", FALSE},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(IsFullPath(path), want) << path;
}

TEST(SequenceNames, NextSequenceFileName)
{
    struct Case {
        CString path;
        int step;
        CString want;
    };
    // The number is the run of digits before the extension, and its width is kept with leading
    // zeros: 0099 becomes 0100, while 999 has to grow to 1000. In "199" the leading 1 is kept
    // apart, so 99 + 1 = 100 is put after it. A name without such digits counts as 0, which is why
    // "7" with step 2 becomes "72".
    const Case cases[] = {
        {"/seq/img0099.bmp", 1, "/seq/img0100.bmp"},
        {"/seq/img0099.bmp", -1, "/seq/img0098.bmp"},
        {"/seq/img0099.bmp", 0, "/seq/img0099.bmp"},
        {"frame009.png", 1, "frame010.png"},
        {"/seq/shot999.bmp", 1, "/seq/shot1000.bmp"},
        {"/seq/frame.bmp", 1, "/seq/frame1.bmp"},
        {"/seq/123.bmp", 1, "/seq/124.bmp"},
        {"/seq/199.bmp", 1, "/seq/1100.bmp"},  // the first character stays outside the number
        {"/seq/7.bmp", 2, "/seq/72.bmp"},
        {"/seq/img7", 3, "/seq/img10"},
        {"/seq/a0000000000000000000000099.bmp", 1, "/seq/a0000000000000000000000100.bmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextSequenceFileName(c.path, c.step), c.want) << c.path << " " << c.step;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the path keeps tests apart when they run at the same time in separate
        // processes.
        folder = fs::path(::testing::TempDir()) /
                 ("frel_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left: a stray img03.bmp would make img02.bmp appear
        // to have a successor.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    CString Make(const char* name, size_t bytes)
    {
        const fs::path p = folder / name;
        // The temporary stream is closed at the end of this statement, so the file has its full
        // size before the path is handed out.
        std::ofstream(p, std::ios::binary) << std::string(bytes, 'x');
        return p.string();
    }
    fs::path folder;
};

TEST_F(TempFolder, NextSequenceFileExists)
{
    const CString first = Make("img01.bmp", 1);
    const CString second = Make("img02.bmp", 1);
    EXPECT_TRUE(NextSequenceFileExists(first));
    EXPECT_FALSE(NextSequenceFileExists(second));
}

TEST_F(TempFolder, SortFileListBySizeAndName)
{
    const CString small = Make("b.bin", 10), large = Make("c.bin", 300), middle = Make("a.bin", 20);
    const CString same = Make("d.bin", 20);
    const std::vector<CString> original = {small, large, middle, same};

    std::vector<CString> files = original;
    // TRUE sorts downwards, so 300 bytes come first and 10 last. The two files of 20 bytes stay in
    // list order in both directions, so the sort has to be stable.
    SortFileList(files, FILESORT_SIZE, TRUE);
    EXPECT_EQ(files, (std::vector<CString>{large, middle, same, small}));
    SortFileList(files, FILESORT_SIZE, FALSE);
    EXPECT_EQ(files, (std::vector<CString>{small, middle, same, large}));  // equal sizes keep their order
    files = original;
    SortFileList(files, FILESORT_NAME, FALSE);
    EXPECT_EQ(files, (std::vector<CString>{middle, small, large, same}));

    // A key that is neither size nor name leaves the list as it was; the list is reset each round
    // so that one key cannot hide the effect of another.
    for (const int key : {FILESORT_NONE, 5, -1}) {
        files = original;
        SortFileList(files, key, TRUE);
        EXPECT_EQ(files, original) << key;
    }

    // A file that cannot be read counts as empty and as made at time 0.
    const CString missing = (folder / "missing.bin").string();
    EXPECT_LT(CompareFileSizes(&missing, &small), 0);
    EXPECT_LT(CompareFileDates(&missing, &small), 0);
    EXPECT_EQ(CompareFileDates(&small, &small), 0);
}

TEST(FileNames, CompareFileNamesIsByteWise)
{
    // The escapes are the UTF-8 bytes of é. Its first byte, 0xC3, has to be compared as unsigned:
    // as a signed char it would be negative and sort before 'a'.
    const CString a = "/x/B.avi", b = "/x/a.avi", c = "/x/\xC3\xA9.avi", d = "/x/a.avi2";
    EXPECT_LT(CompareFileNames(&a, &b), 0);  // 'B' before 'a'
    EXPECT_LT(CompareFileNames(&b, &c), 0);  // UTF-8 after ASCII
    EXPECT_LT(CompareFileNames(&b, &d), 0);
    EXPECT_EQ(CompareFileNames(&b, &b), 0);
}

TEST(TimeRemaining, FormatTimeRemaining)
{
    // Milliseconds are cut to whole seconds, so 59999 gives 59 and 999 gives no text. Once a
    // larger unit appears, the smaller ones follow even when they are 0. The largest DWORD is
    // 4294967 seconds: 1193 hours take 4294800, and the remaining 167 are 2 minutes and 47
    // seconds.
    const std::pair<DWORD, const char*> cases[] = {
        {61000, "1 minute, 1 second remaining"},
        {3600000, "1 hour, 0 minutes, 0 seconds remaining"},
        {7384000, "2 hours, 3 minutes, 4 seconds remaining"},
        {120500, "2 minutes, 0 seconds remaining"},
        {1000, "1 second remaining"},
        {59999, "59 seconds remaining"},
        {999, ""},
        {0, ""},
        {4294967295u, "1193 hours, 2 minutes, 47 seconds remaining"},
    };
    for (const auto& [ms, want] : cases) EXPECT_EQ(FormatTimeRemaining(ms), want) << ms;
}

TEST(FileKinds, ImageFilesByWholeExtension)
{
    // The extension is what follows the last dot of the file name, compared as a whole and without
    // regard to case. A dot in a folder name does not count, and neither does a name that merely
    // equals an extension.
    const std::pair<const char*, BOOL> cases[] = {
        {"/p/a.bmp", TRUE}, {"/p/a.BMP", TRUE},  {"/p/a.png", TRUE},   {"/p/a.jpg", TRUE},
        {"/p/a.jp", FALSE}, {"/p/a.bm", FALSE},  {"/p/a.bmpx", FALSE}, {"/p/bmp", FALSE},
        {"/p/a.", FALSE},   {"", FALSE},         {"/p/a.frp", FALSE},  {"/p.bmp/a", FALSE},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(IsImageFile(path), want) << path;

    EXPECT_TRUE(IsProjectFile("/p/Show.FRP"));
    EXPECT_FALSE(IsProjectFile("/p/show.frp.bak"));
    EXPECT_FALSE(IsProjectFile("/p/frp"));
}

TEST(FileKinds, ReaderExceptionsMeanNo)
{
    // A CMyException alone means that the file cannot be opened. Other exceptions pass through, so
    // an unrelated failure is not mistaken for an unreadable file.
    EXPECT_TRUE(OpensWithoutMyException([] {}));
    EXPECT_FALSE(OpensWithoutMyException([] { throw new CMyException(7); }));  // deleted: no leak
    EXPECT_THROW(OpensWithoutMyException([] { throw std::runtime_error("other"); }), std::runtime_error);
}

// Copies the block's bytes out and checks its lock count on the way: GlobalUnlock answers FALSE
// when no lock remains, so TRUE would mean the block was handed over still locked.
std::vector<BYTE> BlockBytes(HGLOBAL block)
{
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
    std::vector<BYTE> bytes(data, data + GlobalSize(block));
    EXPECT_FALSE(GlobalUnlock(block));  // handed over unlocked
    return bytes;
}

TEST(DropFiles, MakeDropFilesLaysOutTheStandardBlock)
{
    const CString longName = "/" + CString(600, 'n') + ".avi";
    HGLOBAL block = MakeDropFiles({"/a/x.avi", "", longName, "/b/y.wav"});
    ASSERT_NE(block, nullptr);
    // The 20-byte DROPFILES header: its first DWORD is the offset of the name list, 20 in
    // little-endian order. The drop point and both flags are zero, and a zero wide flag means
    // names of single bytes.
    std::vector<BYTE> want = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The empty name is left out, because its lone zero would read as the end of the list.
    for (const CString& name : {CString("/a/x.avi"), longName, CString("/b/y.wav")}) {
        want.insert(want.end(), name.begin(), name.end());
        want.push_back(0);
    }
    // Each name has its own zero; this further one ends the list.
    want.push_back(0);
    EXPECT_EQ(BlockBytes(block), want);
    EXPECT_EQ(GlobalFree(block), nullptr);

    HGLOBAL empty = MakeDropFiles({});
    ASSERT_NE(empty, nullptr);
    // Without names the block is the header and the closing zero, 20 + 1 bytes.
    std::vector<BYTE> header(21, 0);
    header[0] = 20;
    EXPECT_EQ(BlockBytes(empty), header);
    GlobalFree(empty);
}

}  // namespace
