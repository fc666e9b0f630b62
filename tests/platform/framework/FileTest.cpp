/*
 * Checks disk files, memory files, status queries and archives layered over files. The fixture
 * gives each test a fresh directory, so counting its entries reveals leftover temporary files. A
 * file being replaced keeps its old content until Close or normal destruction puts the new data in
 * place, while Abort, an exception or a failed write drops it. Failures are thrown as pointers,
 * which the handler must Delete. An archive buffers over its file, so it is declared after the
 * file and destroyed before it.
 */
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
class FileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An unset or empty variable falls back to the system's temporary directory. The root is
        // created first because mkdtemp makes just the last path component.
        const char* base = std::getenv("XDG_DATA_HOME");
        fs::path root = base && *base ? fs::path(base) : fs::temp_directory_path();
        fs::create_directories(root);
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and m_dir then
        // takes the name it filled in.
        CString tmpl = (root / "fileXXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CString PathOf(const char* name) const { return (m_dir / name).string(); }
    void Put(const char* name, const CString& text) const { std::ofstream(m_dir / name, std::ios::binary) << text; }
    CString Get(const char* name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return CString(std::istreambuf_iterator<char>(in), {});
    }
    // Hidden and temporary names count too, which is what makes a leftover show up; the dot
    // entries do not.
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator())); }

    fs::path m_dir;
};

// Runs `body` and returns the cause of the file exception it throws; -1 for none.
template <class F>
int FileCause(F body)
{
    try {
        body();
    } catch (CFileException* e) {
        // Copied out first, since e must not be used after Delete.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}
}

TEST_F(FileTest, ReadsWritesAndSeeks)
{
    {
        CFile f(PathOf("a.bin"), CFile::modeCreate | CFile::modeReadWrite);
        f.Write("hello world", 11);
        EXPECT_EQ(f.GetLength(), 11u);
        EXPECT_EQ(f.GetPosition(), 11u);
        // Five back from the end of 11 bytes is position 6, the start of "world", so the read of
        // 16 gets 5.
        EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
        char buf[16] = {};
        EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // short only at the end
        EXPECT_STREQ(buf, "world");
        EXPECT_EQ(f.GetFilePath(), PathOf("a.bin"));
        EXPECT_EQ(f.GetFileName(), "a.bin");
        f.Close();
    }
    EXPECT_EQ(Get("a.bin"), "hello world");

    // modeNoTruncate keeps the existing 11 bytes in spite of modeCreate, so the append makes 12.
    CFile f(PathOf("a.bin"), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate);
    f.SeekToEnd();
    f.Write("!", 1);
    // 100 back from position 12 would be negative. The failed seek must not spoil what was already
    // written.
    EXPECT_EQ(FileCause([&] { f.Seek(-100, CFile::current); }), CFileException::badSeek);
    f.Close();
    EXPECT_EQ(Get("a.bin"), "hello world!");
}

TEST_F(FileTest, OpenFailuresSayWhy)
{
    Put("plain", "x");
    fs::create_directory(m_dir / "folder");
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        UINT flags;
        int cause;
    };
    // A missing file or folder gives fileNotFound, a regular file used as a folder gives badPath,
    // and a name that exists but is a folder or pipe gives accessDenied for reading and writing
    // alike.
    const Case cases[] = {
        {"missing", CFile::modeRead, CFileException::fileNotFound},
        {"missing/x", CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {"plain/x", CFile::modeRead, CFileException::badPath},
        {"folder", CFile::modeRead, CFileException::accessDenied},
        {"folder", CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
        // Opening a pipe would block and reading it never end.
        {"pipe", CFile::modeRead, CFileException::accessDenied},
        {"pipe", CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile f;
        CFileException error;
        // Open reports through its error argument and returns false; the constructor further down
        // throws for the same failure.
        EXPECT_FALSE(f.Open(PathOf(c.name), c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_strFileName, PathOf(c.name));
        EXPECT_FALSE(f.IsOpen());
    }
    try {
        CFile f(PathOf("missing"), CFile::modeRead);
        ADD_FAILURE();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_NE(e->GetErrorMessage().find(PathOf("missing")), CString::npos);
        e->Delete();
    }
}

TEST_F(FileTest, ReplacingWritesBesideTheOldFileUntilClosed)
{
    Put("doc", "old");
    // A new file would usually get another mode, so the later check shows that the replacement
    // takes over the old permission bits.
    chmod(PathOf("doc").c_str(), 0640);
    {
        CFile f(PathOf("doc"), CFile::modeCreate | CFile::modeWrite);
        f.Write("new!", 4);
        EXPECT_EQ(Get("doc"), "old");
        f.Close();
    }
    EXPECT_EQ(Get("doc"), "new!");
    EXPECT_EQ(Entries(), 1u);
    struct stat st;
    ASSERT_EQ(stat(PathOf("doc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    {
        CFile f(PathOf("doc"), CFile::modeCreate | CFile::modeWrite);
        f.Write("dropped", 7);
        // After Abort the destructor must not put the file in place, so the text stays "new!".
        f.Abort();
    }
    EXPECT_EQ(Get("doc"), "new!");
    EXPECT_EQ(Entries(), 1u);

    // The destructor puts a finished file in place...
    {
        CFile f(PathOf("made"), CFile::modeCreate | CFile::modeWrite);
        f.Write("made", 4);
    }
    EXPECT_EQ(Get("made"), "made");
    // ...but not one abandoned by an exception, even with an archive over it.
    try {
        CFile f(PathOf("doc"), CFile::modeCreate | CFile::modeWrite);
        // Unwinding destroys the archive before the file. Whatever the archive still passes on,
        // the file has to discard it.
        CArchive ar(&f, CArchive::store);
        ar << CString("half a project");
        AfxThrowArchiveException(CArchiveException::generic);
    } catch (CArchiveException* e) {
        e->Delete();
    }
    EXPECT_EQ(Get("doc"), "new!");
    // These are doc and made; the abandoned write left no third entry.
    EXPECT_EQ(Entries(), 2u);
}

TEST_F(FileTest, FullDiskKeepsTheOldFile)
{
    Put("doc", "old");
    // A file size limit makes write() fail as a full disk would.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, going over the limit makes write() return an error instead of ending
    // the process.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. 1000 bytes is
    // below both the 5000 of the first case and the 1800 of the second.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);

    const std::vector<BYTE> block(5000, 7);
    int writeCause = -1, closeCause = -1;
    {
        CFile f(PathOf("doc"), CFile::modeCreate | CFile::modeWrite);
        writeCause = FileCause([&] {
            CArchive ar(&f, CArchive::store);
            ar.Write(block.data(), UINT(block.size()));
            ar.Close();
        });
        // Close has to fail after a failed write; if it succeeded, the truncated data would
        // replace the old file.
        closeCause = FileCause([&] { f.Close(); });
    }
    // An archive whose final flush fails in its destructor leaves nothing behind either.
    {
        CFile f(PathOf("doc"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        // No exception is in flight when the file is destroyed here, so the failed flush itself
        // has to keep it from being put in place.
        ar.Write(block.data(), 900);
        ar.Write(block.data(), 900);
    }

    // The limit and the signal handling apply to the whole process, so both are restored before
    // anything is checked or reported.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(writeCause, CFileException::diskFull);
    EXPECT_NE(closeCause, -1);
    EXPECT_EQ(Get("doc"), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(FileTest, LoadingArchiveGivesUnreadBytesBack)
{
    {
        CFile f(PathOf("hdr"), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << CString("Header") << LONG(42);
    }
    CFile f(PathOf("hdr"), CFile::modeRead);
    CString header;
    {
        CArchive ar(&f, CArchive::load);
        ar >> header;
        EXPECT_EQ(ar.GetFile(), &f);
        // The archive may have read ahead, so Close moves the file back to the first byte not
        // handed out. One length byte and six letters make that position 7, where the second
        // archive finds the LONG.
        ar.Close();
    }
    EXPECT_EQ(header, "Header");
    EXPECT_EQ(f.GetPosition(), 7u);
    CArchive ar(&f, CArchive::load);
    LONG value;
    ar >> value;
    EXPECT_EQ(value, 42);
}

TEST(MemFile, GrowsSeeksAndReads)
{
    CMemFile f(16);
    std::vector<BYTE> data(40);
    for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i + 1);
    f.Write(data.data(), UINT(data.size()));
    EXPECT_EQ(f.GetLength(), 40u);
    // Past the end: the gap reads as zeros.
    f.Seek(50, CFile::begin);
    // Lands at index 50, which makes the length 51 and leaves bytes 40 to 49 as the gap.
    f.Write("z", 1);
    EXPECT_EQ(f.GetLength(), 51u);
    f.SeekToBegin();
    // Filled with 0xEE so that the zero at index 45 must come from the file and not from a fresh
    // vector.
    std::vector<BYTE> back(60, 0xEE);
    EXPECT_EQ(f.Read(back.data(), UINT(back.size())), 51u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_EQ(back[45], 0);
    EXPECT_EQ(back[50], 'z');
    EXPECT_EQ(f.Read(back.data(), 1), 0u);
    EXPECT_EQ(FileCause([&] { f.Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(f.GetFilePath(), "");

    // Taken before Detach, which hands the buffer to the caller and leaves the file empty. The
    // caller releases it with std::free, so it has to come from the malloc family.
    const ULONGLONG length = f.GetLength();
    BYTE* own = f.Detach();
    EXPECT_EQ(own[50], 'z');
    std::free(own);
    EXPECT_EQ(length, 51u);
    EXPECT_EQ(f.GetLength(), 0u);
}

TEST(MemFile, AttachedBufferIsUsedInPlaceAndNeverOutgrown)
{
    BYTE block[4] = {'a', 'b', 'c', 'd'};
    {
        CMemFile f(block, sizeof block);
        EXPECT_EQ(f.GetLength(), 4u);
        f.Seek(1, CFile::begin);
        f.Write("XY", 2);
        // Two bytes from position 3 would end at 5, past the block of 4. The write is refused as a
        // whole, so the d stays.
        EXPECT_EQ(FileCause([&] { f.Write("Z!", 2); }), CFileException::diskFull);
        EXPECT_EQ(f.Detach(), block);
    }
    EXPECT_EQ(CString(block, block + 4), "aXYd");

    BYTE room[8];
    CMemFile f;
    // The third argument makes the block count as free room, whereas the one attached without it
    // above counted as 4 bytes of content.
    f.Attach(room, sizeof room, 64);  // starts empty, fills the caller's buffer
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("12345678", 8);
    EXPECT_EQ(FileCause([&] { f.Write("9", 1); }), CFileException::diskFull);
    EXPECT_EQ(CString(room, room + 8), "12345678");
}

TEST_F(FileTest, GetStatusTellsKindSizeAndTimes)
{
    Put("data.bin", CString(5000, 'x'));
    ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0600), 0);
    Put("locked", "abc");
    ASSERT_EQ(chmod(PathOf("locked").c_str(), 0400), 0);
    fs::create_symlink(m_dir / "data.bin", m_dir / "link");
    // Folders and pipes report size 0, and a mode without write permission gives readOnly.
    const struct {
        const char* name;
        BYTE attribute;
        ULONGLONG size;
    } cases[] = {
        {"data.bin", CFile::normal, 5000},
        {"link", CFile::normal, 5000},  // the file linked to
        {"folder", CFile::directory, 0},
        {"pipe", CFile::system, 0},
        {"locked", CFile::readOnly, 3},
    };
    for (const auto& c : cases) {
        CFileStatus status;
        ASSERT_TRUE(CFile::GetStatus(PathOf(c.name), status)) << c.name;
        EXPECT_EQ(status.m_attribute, c.attribute) << c.name;
        EXPECT_EQ(status.m_size, c.size) << c.name;
    }

    // Times in seconds; creation is never after the last change.
    struct stat st;
    ASSERT_EQ(stat(PathOf("data.bin").c_str(), &st), 0);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(PathOf("data.bin"), status));
    EXPECT_EQ(status.m_mtime, int64_t(st.st_mtime));
    EXPECT_EQ(status.m_atime, int64_t(st.st_atime));
    EXPECT_GT(status.m_ctime, 0);
    EXPECT_LE(status.m_ctime, status.m_mtime);

    CFileStatus untouched;
    // A marker value: a failed query must leave the caller's status as it was.
    untouched.m_size = 77;
    for (const char* absent : {"missing", "data.bin/inside"}) {
        EXPECT_FALSE(CFile::GetStatus(PathOf(absent), untouched)) << absent;
        EXPECT_EQ(untouched.m_size, 77u);
    }
    EXPECT_FALSE(CFile::GetStatus("", untouched));
}
