/*
 * Checks the settings file class by writing known text to disk, reading and changing it through
 * CProfile, and comparing the file byte for byte. Instances are shared by path, so a text change
 * outside the instance must be noticed before the next read or write. A write replaces the file,
 * at once or at the end of a batch, and leaves unrelated lines as they were. When the file cannot
 * be replaced, both disk and instance keep the old values.
 */
#include "platform/win/Profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"

class ProfileTest : public testing::Test {
protected:
    // Each test gets a file of its own: instances live for the whole process.
    CProfile& Open(const std::string& text)
    {
        std::string path = m_dir.File("Frel30.INI");
        WriteText(path, text);
        // The text is on disk before the instance is requested, so its first read sees this
        // content.
        return CProfile::ForFile(path);
    }
    std::string Path() const { return m_dir.File("Frel30.INI"); }

    TempFolder m_dir;
};

TEST_F(ProfileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    CProfile& p = Open(
        "; comment=ignored\r\n"
        "[Misc]\r\n"
        "  AutoPlay = 0  \r\n"
        "NAME= \"  spaced  \" \r\n"
        "single='x'\n"
        "half=\"open\n"
        "eq=a=b\n"
        "[ misc ]\n"
        "later=1\n"
        "[PREFERENCES]\n"
        "SORT=3\n");
    // The default 7 differs from the stored 0, so a failed lookup cannot pass for a hit. Blanks
    // and the CR around the value are dropped.
    EXPECT_EQ(p.GetProfileInt("MISC", "autoplay", 7), 0);
    EXPECT_EQ(p.GetProfileString("misc", "name"), "  spaced  ");
    EXPECT_EQ(p.GetProfileString("MISC", "single"), "x");
    // Quotes are removed only as a matching pair; a lone opening quote stays part of the value.
    EXPECT_EQ(p.GetProfileString("MISC", "half"), "\"open");
    EXPECT_EQ(p.GetProfileString("MISC", "eq"), "a=b");
    // Only the first section of a name is read.
    EXPECT_EQ(p.GetProfileString("MISC", "later", "none"), "none");
    EXPECT_EQ(p.GetProfileInt("preferences", "Sort", 0), 3);
    EXPECT_EQ(p.GetProfileString("MISC", "; comment", "none"), "none");
    EXPECT_EQ(p.GetProfileString("NOPE", "x", "dflt"), "dflt");

    char buf[5];
    // Five bytes hold four characters and the terminator; the returned count leaves the terminator
    // out.
    EXPECT_EQ(p.GetProfileString("MISC", "name", "", buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "  sp");
    EXPECT_EQ(p.GetProfileString("MISC", "name", "", buf, 0), 0u);

    auto entries = p.GetProfileSection("misc");
    // The five are AutoPlay, NAME, single, half and eq. The comment line and the second misc
    // section add nothing.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].first, "AutoPlay");
    EXPECT_EQ(entries[0].second, "0");
}

TEST_F(ProfileTest, ParsesIntegersAsThePlatformDoes)
{
    struct Case {
        const char* stored;
        int expected;
    };
    // Digits are read up to the first character that does not fit, and the result keeps its low 32
    // bits: 99999999999 - 23 * 4294967296 = 1215752191, and 0x1FFFFFFFF keeps 0xFFFFFFFF, which is
    // -1.
    const Case cases[] = {
        {"42", 42},        {"  -7", -7},      {"+5", 5},          {"12abc", 12},  {"abc", 0},
        {"0x1F", 31},      {"0XfF", 255},     {"-0x10", -16},     {"0x", 0},      {"0xg", 0},
        {"\"12\"", 12},    {"- 3", 0},        {"4294967295", -1}, {"99999999999", 1215752191},
        {"0x1FFFFFFFF", -1}, {"-2147483648", INT32_MIN},
    };
    std::string text = "[S]\n";
    for (size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].stored + "\n";
    text += "empty=\n";
    CProfile& p = Open(text);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(p.GetProfileInt("S", "k" + std::to_string(i), 99), cases[i].expected) << cases[i].stored;
    EXPECT_EQ(p.GetProfileInt("S", "missing", 99), 99);
    // An empty value counts as missing and gives the default, whereas text without digits, such as
    // abc, gives 0.
    EXPECT_EQ(p.GetProfileInt("S", "empty", 99), 99);
}

TEST_F(ProfileTest, WritesKeepFileOrderAndAppendNewKeysToTheirSection)
{
    CProfile& p = Open("; settings\n[MISC]\nAUTOPLAY=1\n\n[HELP]\nHTMLHelp=0\n");
    EXPECT_TRUE(p.WriteProfileInt("misc", "ADAPT_COLOR", -1));
    EXPECT_TRUE(p.WriteProfileString("Misc", "autoplay", "0"));
    EXPECT_TRUE(p.WriteProfileString("NEW", "k", "v"));
    // The existing key keeps its spelling although it was written as autoplay. The new key goes
    // before the blank line that ends its section, and the new section goes at the end of the
    // file.
    EXPECT_EQ(ReadText(Path()),
              "; settings\n[MISC]\nAUTOPLAY=0\nADAPT_COLOR=-1\n\n[HELP]\nHTMLHelp=0\n[NEW]\nk=v\n");
    EXPECT_EQ(p.GetProfileInt("MISC", "ADAPT_COLOR", 0), -1);
}

TEST_F(ProfileTest, NullValueRemovesAKeyAndNullKeyASection)
{
    CProfile& p = Open("[A]\nx=1\ny=2\nx=3\n[B]\nz=1\n[a]\nw=1\n");
    EXPECT_TRUE(p.WriteProfileString("A", "X", nullptr));
    // Both x=1 and x=3 must go; removing just the first would bring the value 3 to light.
    EXPECT_EQ(p.GetProfileString("A", "x", "gone"), "gone");
    EXPECT_EQ(p.GetProfileInt("A", "y", 0), 2);
    EXPECT_TRUE(p.WriteProfileString("a", nullptr, nullptr));
    // Removing a section takes out both [A] and [a], since names match without regard to case.
    EXPECT_EQ(ReadText(Path()), "[B]\nz=1\n");
    // Removing what is not there counts as success and leaves the file unchanged.
    EXPECT_TRUE(p.WriteProfileString("A", "nothing", nullptr));
    EXPECT_EQ(ReadText(Path()), "[B]\nz=1\n");
}

TEST_F(ProfileTest, ValuesComeBackAsWritten)
{
    CProfile& p = Open("");
    // Reading trims outer blanks and strips one pair of quotes, so values with either need
    // protecting when written. Without that, "quoted" would come back without its quotes.
    for (const char* value : {"", "  leading", "trailing ", "\"quoted\"", "'single'", "a \"mid\" b", "x=y"}) {
        ASSERT_TRUE(p.WriteProfileString("S", "k", value)) << value;
        EXPECT_EQ(p.GetProfileString("S", "k", "?"), value);
    }
}

TEST_F(ProfileTest, RefusesWhatTheFileCouldNotGiveBack)
{
    const std::string original = "[S]\nk=1\n";
    CProfile& p = Open(original);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would change meaning when read back: a line break splits the line, ] ends the
    // section name early, = ends the key, and a leading [ or ; turns the entry into a section or
    // comment.
    const Case cases[] = {
        {"S", "k", "a\nb"}, {"S", "k", "a\rb"}, {"S\n", "k", "v"}, {"S", "k\r", "v"},
        {"S]", "k", "v"},   {"S", "a=b", "v"},   {"S", "[x", "v"},  {"S", ";c", "v"},
        {nullptr, "k", "v"},
    };
    for (const Case& c : cases) EXPECT_FALSE(p.WriteProfileString(c.section, c.key, c.value)) << c.key;
    // The explicit length 3 keeps the zero byte inside the string; built from a plain literal, the
    // value would stop at "a" and be accepted.
    EXPECT_FALSE(p.WriteProfileString(CString("S"), CString("k"), CString("a\0b", 3)));
    EXPECT_EQ(ReadText(Path()), original);
    EXPECT_EQ(p.GetProfileInt("S", "k", 0), 1);
}

TEST_F(ProfileTest, OneInstancePerFileSeesEveryWriterAndOutsideEdits)
{
    CProfile& a = Open("[S]\nk=1\n");
    ASSERT_EQ(mkdir(m_dir.File("sub").c_str(), 0700), 0);
    // The folder sub has to exist for sub/.. to resolve. The two spellings must then lead to the
    // same instance.
    CProfile& b = CProfile::ForFile(m_dir.Path() + "/./sub/../Frel30.INI");
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(a.WriteProfileInt("S", "k", 2));
    EXPECT_EQ(b.GetProfileInt("S", "k", 0), 2);

    // A change made on disk by someone else is read, not overwritten by a stale copy.
    WriteText(Path(), "[S]\nk=3\nother=4\n");
    EXPECT_EQ(a.GetProfileInt("S", "k", 0), 3);
    EXPECT_TRUE(a.WriteProfileInt("S", "k", 5));
    // The line other=4 survives because the write starts from the file's present content, not from
    // what was read earlier.
    EXPECT_EQ(ReadText(Path()), "[S]\nk=5\nother=4\n");
}

TEST_F(ProfileTest, ABatchCollectsWritesAndReplacesTheFileOnce)
{
    CProfile& p = Open("; kept\n[MISC]\nAUTOPLAY=1\n");
    struct stat before;
    // The inode number tells whether the file was replaced: a new file moved into its place has
    // another number, while an untouched file keeps its own.
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    p.BeginBatch();
    {
        // Nested: only the outermost end writes.
        CProfileWriteBatch inner(p);
        EXPECT_TRUE(p.WriteProfileInt("MISC", "AUTOPLAY", 0));
        EXPECT_TRUE(p.WriteProfileString("TOOLBAR", "COOL", "0"));
    }
    // Still inside the outer batch, this drops the key the inner batch set to 0, so the later read
    // falls back to its default.
    EXPECT_TRUE(p.WriteProfileString("MISC", "AUTOPLAY", nullptr));
    EXPECT_TRUE(p.WriteProfileInt("MISC", "ADAPT_COLOR", 1));
    // Readers see the batch; the disk does not yet.
    EXPECT_EQ(p.GetProfileInt("MISC", "AUTOPLAY", 7), 7);
    EXPECT_EQ(p.GetProfileInt("TOOLBAR", "COOL", 1), 0);
    EXPECT_EQ(ReadText(Path()), "; kept\n[MISC]\nAUTOPLAY=1\n");
    struct stat during;
    ASSERT_EQ(stat(Path().c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino);
    EXPECT_TRUE(p.EndBatch());
    EXPECT_EQ(ReadText(Path()), "; kept\n[MISC]\nADAPT_COLOR=1\n[TOOLBAR]\nCOOL=0\n");

    // A batch without changes leaves the file alone.
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    {
        CProfileWriteBatch batch(p);
        // The value is already 0, so there is nothing to write and the inode must stay the same.
        EXPECT_TRUE(p.WriteProfileInt("TOOLBAR", "COOL", 0));
    }
    ASSERT_EQ(stat(Path().c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino);
}

TEST_F(ProfileTest, ABatchThatCannotBeWrittenDropsItsChanges)
{
    CProfile& p = CProfile::ForFile(m_dir.File("missing/x.ini"));
    p.BeginBatch();
    // Inside a batch a write only changes memory, so it succeeds even though the folder is
    // missing; the failure shows at EndBatch, which then discards the change.
    EXPECT_TRUE(p.WriteProfileInt("S", "k", 1));
    EXPECT_FALSE(p.EndBatch());
    EXPECT_EQ(p.GetProfileInt("S", "k", 9), 9);
}

TEST_F(ProfileTest, DamagedFilesReadWhatTheyCan)
{
    // The section line follows a byte order mark and lacks its closing bracket, yet it must still
    // open MISC.
    std::string junk = "\xEF\xBB\xBF[MISC\n\xff\xfe\x01 no equals\n";
    // The length 10 carries the zero byte and the rest of the line into the file.
    junk += std::string("bin\0ary=1\n", 10);
    junk += "AUTOPLAY=0\n[]\n=empty key\n";
    CProfile& p = Open(junk);
    EXPECT_EQ(p.GetProfileInt("MISC", "AUTOPLAY", 1), 0);
    EXPECT_EQ(p.GetProfileString("", "", "?"), "empty key");
    EXPECT_TRUE(p.WriteProfileInt("MISC", "NEW", 1));
    EXPECT_EQ(p.GetProfileInt("MISC", "NEW", 0), 1);
    EXPECT_EQ(p.GetProfileInt("MISC", "AUTOPLAY", 1), 0);
}

TEST_F(ProfileTest, AFailedWriteChangesNothing)
{
    // Folder missing: the write cannot happen and the instance keeps what it had.
    CProfile& p = CProfile::ForFile(m_dir.File("missing/x.ini"));
    EXPECT_FALSE(p.WriteProfileInt("S", "k", 1));
    EXPECT_EQ(p.GetProfileInt("S", "k", 9), 9);

    // A file far too large to be settings is neither read nor replaced.
    std::string big = m_dir.File("big.ini");
    WriteText(big, "[S]\nk=1\n");
    // Grows the file to 9437184 bytes by padding with zeros. The valid k=1 is still at its start,
    // so getting the default shows the content was not used.
    ASSERT_EQ(truncate(big.c_str(), 9 << 20), 0);
    CProfile& q = CProfile::ForFile(big);
    EXPECT_EQ(q.GetProfileInt("S", "k", 9), 9);
    EXPECT_FALSE(q.WriteProfileInt("S", "k", 2));
    struct stat st;
    ASSERT_EQ(stat(big.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 9 << 20);
}

TEST_F(ProfileTest, ReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    CProfile& p = Open("[S]\nk=1\n");
    EXPECT_EQ(p.GetProfileInt("S", "k", 0), 1);
    // The file itself stays writable; without write permission on the folder, no new file can be
    // put in its place.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0500), 0);
    EXPECT_FALSE(p.WriteProfileInt("S", "k", 2));
    chmod(m_dir.Path().c_str(), 0700);
    EXPECT_EQ(p.GetProfileInt("S", "k", 0), 1);
    EXPECT_EQ(ReadText(Path()), "[S]\nk=1\n");
}

TEST_F(ProfileTest, AWriteGivesBackEveryOtherLineAsItWas)
{
    const std::string bom = "\xEF\xBB\xBF";
    // In keep=v the last CR belongs to the line ending and the one before it to the value. The
    // text also mixes in a CR inside a section name, lines ending in a bare LF and a last line
    // without an ending.
    CProfile& p = Open(bom + "[A]\r\nx=1\r\nkeep=v\r\r\n[B\r]\n\nlast=2");
    EXPECT_EQ(p.GetProfileString("A", "keep"), "v\r");
    EXPECT_TRUE(p.WriteProfileInt("A", "x", 5));
    EXPECT_EQ(ReadText(Path()), bom + "[A]\r\nx=5\r\nkeep=v\r\r\n[B\r]\n\nlast=2");
    // New lines take the file's own ending; a last line without one gets it first.
    EXPECT_TRUE(p.WriteProfileString("A", "y", "7"));
    EXPECT_TRUE(p.WriteProfileString("C", "z", "8"));
    // y=7 goes at the end of [A] with CRLF, the ending of the file's first line. last=2 gets a
    // CRLF before [C] follows, while the bare LF lines stay as they are.
    EXPECT_EQ(ReadText(Path()), bom + "[A]\r\nx=5\r\nkeep=v\r\r\ny=7\r\n[B\r]\n\nlast=2\r\n[C]\r\nz=8\r\n");
    EXPECT_EQ(p.GetProfileString("A", "keep"), "v\r");
    EXPECT_EQ(p.GetProfileInt("B\r", "last", 0), 2);

    // A lone CR ends only the file's last line: a line added after it needs its LF.
    CProfile& q = CProfile::ForFile(m_dir.File("cr.ini"));
    WriteText(m_dir.File("cr.ini"), "[A]\nx=1\r");
    EXPECT_TRUE(q.WriteProfileString("B", "y", "2"));
    // The CR that was already there is completed with one LF, so the value stays 1 and gains no
    // stray CR.
    EXPECT_EQ(ReadText(m_dir.File("cr.ini")), "[A]\nx=1\r\n[B]\ny=2\n");
    EXPECT_EQ(q.GetProfileInt("A", "x", 0), 1);
    EXPECT_EQ(q.GetProfileInt("B", "y", 0), 2);
}

TEST_F(ProfileTest, ANamedPipeGivesDefaultsAndRefusesWrites)
{
    const std::string pipe = m_dir.File("pipe.ini"), link = m_dir.File("link.ini");
    // A plain blocking open of a pipe for reading waits for a writer. None ever comes here, so an
    // instance that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink(pipe.c_str(), link.c_str()), 0);
    for (const std::string& path : {pipe, link}) {
        CProfile& p = CProfile::ForFile(path);
        EXPECT_EQ(p.GetProfileInt("S", "k", 9), 9) << path;
        EXPECT_EQ(p.GetProfileString("S", "k", "d"), "d") << path;
        EXPECT_FALSE(p.WriteProfileInt("S", "k", 1)) << path;
        struct stat st;
        // lstat looks at the entry itself, so it shows whether the refused write left the pipe and
        // the link in place.
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(path == pipe ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode), true) << path;
    }
}

TEST_F(ProfileTest, AWriteThroughALinkReplacesItsTargetInItsOwnFolder)
{
    TempFolder elsewhere;
    const std::string target = elsewhere.File("real.ini"), link = m_dir.File("Frel30.INI");
    WriteText(target, "[S]\nk=1\n");
    // A relative link, and a link to that link.
    ASSERT_EQ(symlink(("../" + std::filesystem::path(elsewhere.Path()).filename().string() + "/real.ini").c_str(),
                      m_dir.File("hop.ini").c_str()),
              0);
    ASSERT_EQ(symlink(m_dir.File("hop.ini").c_str(), link.c_str()), 0);
    CProfile& p = CProfile::ForFile(link);
    EXPECT_EQ(p.GetProfileInt("S", "k", 0), 1);
    EXPECT_TRUE(p.WriteProfileInt("S", "k", 2));
    struct stat st;
    // Renaming a new file over the link would turn it into a regular file and leave the target at
    // k=1. The write has to follow both links first.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(m_dir.File("hop.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadText(target), "[S]\nk=2\n");
    EXPECT_EQ(p.GetProfileInt("S", "k", 0), 2);
    EXPECT_EQ(m_dir.Entries(), 2u);  // the two links, no temporary left
    // The temporary file used for the replacement must be gone from the target's folder as well.
    EXPECT_EQ(elsewhere.Entries(), 1u);
}
