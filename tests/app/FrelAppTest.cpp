/*
 * Starts and stops a CFrelApp whose video check and module folder are replaced, and checks what
 * reaches its two files: settings in the .INI, custom transitions and presets in the .DAT. A test
 * prepares the files, calls InitInstance, looks at the members, calls ExitInstance and compares
 * the bytes on disk. All tests of the fixture share the same file names, so SetUp deletes the
 * files first. With a converter folder configured, old project files are opened too, with scripted
 * answers to the prompts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/FrelApp.h"
#include "effects/ToolHostSite.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "support/ArchiveBytes.h"

namespace {
// The settings and data file names come from the last part of this path, here Frel30.INI and
// Frel30.DAT in the data folder.
const CString kProgram = "/opt/frel/Frel30";

// A missing file gives an empty vector just as an empty file does; use Exists where the difference
// matters.
std::vector<BYTE> FileBytes(const CString& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const CString& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool Exists(const CString& path) { return std::ifstream(path).good(); }

// An application whose transition modules come from an empty folder.
class CTestApp : public CFrelApp {
public:
    // With videoOk FALSE the check in CheckVideoSystem fails, which the failed start-up test uses
    // to make InitInstance return FALSE.
    explicit CTestApp(BOOL videoOk = TRUE) : CFrelApp(kProgram), m_bVideoOk(videoOk) {}
    BOOL CheckVideoSystem() override { return m_bVideoOk; }
    CString GetModuleFolder() const override { return GetDataFolder() + "no-modules/"; }
    BOOL m_bVideoOk;
};

std::unique_ptr<CTransition> Custom(const char* alias, int index)
{
    auto t = std::make_unique<CTransition>();
    t->m_strAlias = alias;
    t->m_nToolIndex = index;
    t->m_params.m_strToolName = "Dissolve";
    return t;
}

// Builds the bytes of a data file: the transitions, a LONG with the number of presets, then the
// presets one after another. The preset pointers are only borrowed. Two empty lists give eight
// zero bytes, one four-byte count for each list.
std::vector<BYTE> DataFile(const CTransitionArray& transitions, const std::vector<CPreset*>& presets)
{
    return ArchiveBytes([&](CArchive& ar) {
        WriteCustomTransitions(ar, transitions);
        ar << LONG(presets.size());
        for (CPreset* p : presets) p->Serialize(ar);
    });
}

class App : public ::testing::Test {
protected:
    // The .bad file is deleted as well, since tests take its existence as the sign that the data
    // file was found damaged.
    void SetUp() override
    {
        ini = CFrelApp::SettingsFileFor(kProgram);
        dat = CFrelApp::DataFileFor(kProgram);
        for (const CString& f : {ini, dat, dat + ".bad"}) std::remove(f.c_str());
    }
    CString ini, dat;
};
}

TEST(AppFileNames, NamedAfterTheProgramFileInTheDataFolder)
{
    const CString d = GetDataFolder();
    struct Case { const char* program; const char* stem; };
    // Only the last dot of the file name starts an extension, so my.prog.v2 gives my.prog. A dot
    // in a folder name does not count: /a.b/c gives c.
    for (const Case& c : {Case{"/usr/bin/Frel30", "Frel30"}, Case{"/a.b/Frel30.bin", "Frel30"},
                          Case{"/x/y/my.prog.v2", "my.prog"}, Case{"Frel30", "Frel30"}, Case{"/a.b/c", "c"}}) {
        EXPECT_EQ(CFrelApp::SettingsFileFor(c.program), d + c.stem + ".INI") << c.program;
        EXPECT_EQ(CFrelApp::DataFileFor(c.program), d + c.stem + ".DAT") << c.program;
    }
}

TEST_F(App, FirstStartHasTheDefaultsAndExitWritesThemBack)
{
    {
        CTestApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(ToolSiteProfilePath(), ini);
        const InsertPreferences& p = app.m_insertPreferences;
        EXPECT_EQ(p.useAutoInsert, 1);
        EXPECT_EQ(p.autoInsertOverlap, 10);
        EXPECT_EQ(p.autoInsertTransition, -1);
        EXPECT_EQ(app.GetAutoInsertTransition(), nullptr);
        EXPECT_EQ(p.defaultTextLength, 30);
        EXPECT_EQ(p.defaultPictureLength, 30);
        EXPECT_EQ(p.defaultTransitionLength, 10);
        EXPECT_EQ(p.sort, 0);
        EXPECT_EQ(p.sortInvert, 0);
        EXPECT_EQ(app.m_bAutoPlay, 1);
        EXPECT_EQ(app.m_colors.m_bAdaptColors, 1);
        EXPECT_TRUE(app.m_presets.empty());
        EXPECT_TRUE(app.m_customTransitions.empty());
        EXPECT_EQ(GetProjectServices().app, &app);
        app.ExitInstance();
    }
    // The test's own application was destroyed with the block above, so the services must by now
    // point to another one, which has no presets.
    EXPECT_EQ(GetProjectServices().app->m_presets.size(), 0u);
    // Exit writes the data file even when nothing changed: two zero counts.
    EXPECT_EQ(FileBytes(dat), std::vector<BYTE>(8, 0));
    CProfile& profile = CProfile::ForFile(ini);
    // The fallback 99 is none of the expected values, so a key that exit failed to write shows up
    // as a mismatch.
    for (auto [key, value] : {std::pair{"NUMAUTOINSERT", 10}, {"USEAUTOINSERT", 1}, {"AUTOINSERTTRANSID", -1},
                              {"DEFTEXTSIZE", 30}, {"DEFPICTSIZE", 30}, {"DEFTRANSSIZE", 10}, {"SORT", 0},
                              {"SORTINVERT", 0}})
        EXPECT_EQ(profile.GetProfileInt("PREFERENCES", key, 99), value) << key;
    EXPECT_EQ(profile.GetProfileInt("MISC", "AUTOPLAY", 99), 1);
    EXPECT_EQ(profile.GetProfileInt("MISC", "ADAPT_COLOR", 99), 1);
    EXPECT_EQ(profile.GetProfileString("MISC", "COLOR_SCHEME_NAME", "x"), "");
}

// The stored number is a position in the transition list, not a tool index. The second transition
// has tool index 3, yet a stored 3 resolves to -1 because the list has only two entries, while a
// stored 1 finds it.
TEST_F(App, DataFileRoundTripAndTheAutoInsertTransitionByIndex)
{
    CTransitionArray transitions;
    transitions.push_back(Custom("one", 0));
    transitions.push_back(Custom("two", 3));
    CPreset pal;
    pal.m_strName = "PAL";
    pal.m_nFrameRate = 25000;
    pal.m_rcFrame = CRect(0, 0, 720, 576);
    pal.m_previewSettings.rate = 10000;
    const std::vector<BYTE> bytes = DataFile(transitions, {&pal});
    WriteBytes(dat, bytes);

    // The data file is written once, before the loop. Later passes read what the previous
    // ExitInstance wrote, which the byte comparison at the end of the pass shows to be the same.
    for (auto [stored, resolved] : {std::pair{1, 1}, {3, -1}, {-1, -1}, {-7, -1}}) {
        CProfile::ForFile(ini).WriteProfileInt("PREFERENCES", "AUTOINSERTTRANSID", stored);
        CTestApp app;
        ASSERT_TRUE(app.InitInstance());
        ASSERT_EQ(app.m_customTransitions.size(), 2u);
        EXPECT_EQ(*app.m_customTransitions[1], *transitions[1]);
        ASSERT_EQ(app.m_presets.size(), 1u);
        EXPECT_EQ(app.m_presets[0]->m_strName, "PAL");
        EXPECT_EQ(app.m_insertPreferences.autoInsertTransition, resolved) << stored;
        EXPECT_EQ(app.GetAutoInsertTransition(), resolved < 0 ? nullptr : app.m_customTransitions[1].get());
        // Deleting the transition in use leaves no dangling transition behind.
        app.m_customTransitions.pop_back();
        EXPECT_EQ(app.GetAutoInsertTransition(), nullptr);
        // An equal transition goes back in so that exit writes the original bytes. The resolved
        // index was not touched by the removal, so exit still stores it.
        app.m_customTransitions.push_back(Custom("two", 3));
        app.ExitInstance();
        EXPECT_EQ(FileBytes(dat), bytes);
        // A stored number that is out of range is replaced by -1 in the settings file at exit.
        EXPECT_EQ(CProfile::ForFile(ini).GetProfileInt("PREFERENCES", "AUTOINSERTTRANSID", 99), resolved);
    }
    EXPECT_FALSE(Exists(dat + ".bad"));
}

// Each case damages a valid file in one place and states how many transitions and presets must
// survive. A damaged file has to turn up unchanged under the .bad name, while exit writes a new
// data file from what was read.
TEST_F(App, DamagedDataFilesKeepWhatWasReadAndTheOldFileAside)
{
    CTransitionArray two;
    two.push_back(Custom("one", 0));
    two.push_back(Custom("two", 1));
    CPreset preset;
    const std::vector<BYTE> whole = DataFile(two, {&preset});
    struct Case { std::vector<BYTE> bytes; size_t transitions; size_t presets; bool bad; };
    std::vector<BYTE> cut = whole;
    // The preset is the last thing in the file, so losing ten bytes cuts into it and leaves both
    // transitions whole.
    cut.resize(cut.size() - 10);
    std::vector<BYTE> hugeTransitions = whole;
    // Low byte first, the transition count becomes 0x0FFFFFFF.
    hugeTransitions[0] = 0xFF, hugeTransitions[1] = 0xFF, hugeTransitions[2] = 0xFF, hugeTransitions[3] = 0x0F;
    std::vector<BYTE> hugePresets = DataFile(two, {});
    // The preset count fills the last four bytes. Setting the third of them to 0x10 announces
    // 0x100000 presets with no data behind them.
    hugePresets[hugePresets.size() - 2] = 0x10;
    std::vector<BYTE> negative = DataFile({}, {});
    // Bytes 4 to 7 are the preset count, which becomes -1; the transition count before it stays 0.
    negative[4] = negative[5] = negative[6] = negative[7] = 0xFF;
    const Case cases[] = {
        {{}, 0, 0, false},                 // an empty file holds empty lists
        {cut, 2, 0, true},                 // stops inside the preset
        {hugeTransitions, 0, 0, true},     // refused before anything is read
        {hugePresets, 2, 0, true},
        {negative, 0, 0, true},
    };
    for (const Case& c : cases) {
        // A .bad file left by the previous case would hide a missing one, or fail a case that
        // expects none.
        std::remove((dat + ".bad").c_str());
        WriteBytes(dat, c.bytes);
        CTestApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.m_customTransitions.size(), c.transitions) << c.bytes.size();
        EXPECT_EQ(app.m_presets.size(), c.presets) << c.bytes.size();
        app.ExitInstance();
        EXPECT_EQ(Exists(dat + ".bad"), c.bad) << c.bytes.size();
        if (c.bad) {
            EXPECT_EQ(FileBytes(dat + ".bad"), c.bytes);
        }
        // What was read is what exit writes.
        CTransitionArray read;
        // The transitions are copied because the list owns its elements and the later cases still
        // need the originals in `two`.
        for (size_t i = 0; i < c.transitions; ++i) read.push_back(std::make_unique<CTransition>(*two[i]));
        EXPECT_EQ(FileBytes(dat), DataFile(read, {}));
    }
}

TEST_F(App, AFailedStartUpLeavesBothFilesAsTheyWere)
{
    // Three bytes cannot hold even the first count, so loading this file could not go unnoticed.
    // AUTOPLAY is 0 where the default is 1, so writing the defaults would change the settings file
    // too.
    WriteBytes(dat, {1, 2, 3});
    WriteBytes(ini, {'[', 'M', 'I', 'S', 'C', ']', '\n', 'A', 'U', 'T', 'O', 'P', 'L', 'A', 'Y', '=', '0', '\n'});
    const std::vector<BYTE> datBefore = FileBytes(dat), iniBefore = FileBytes(ini);
    {
        CTestApp app(FALSE);
        EXPECT_FALSE(app.InitInstance());
        // ExitInstance is called after the refused start as well, and must not save the members
        // that were never loaded.
        app.ExitInstance();
    }
    EXPECT_EQ(FileBytes(dat), datBefore);
    EXPECT_EQ(FileBytes(ini), iniBefore);
    EXPECT_FALSE(Exists(dat + ".bad"));
    std::remove(dat.c_str());
    std::remove(ini.c_str());
}

namespace {
#ifdef FREL_CONVERTER_FOLDER
CString ReadText(const CString& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
#endif
}

#ifdef FREL_CONVERTER_FOLDER
// Opens a project of the old format under four conditions: the user cancels, there is no
// converter, the conversion works, and the path is too long. The prompt must appear in all four,
// but only the third may hand the path to the converter and return a document. In the other three
// the project file must keep its bytes.
TEST_F(App, OldProjectsAreConvertedOnlyWhenTheUserAgrees)
{
    const CString folder = GetDataFolder() + "projects/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The leading string is what marks the file as an old project; a single LONG follows it.
    const std::vector<BYTE> old = ArchiveBytes([](CArchive& ar) { ar << CString("Frel Document 2.0000") << LONG(0); });
    CString longFolder = folder;
    // Four folder names of 60 characters and their slashes add 244 characters to the path, before
    // the file name is counted.
    for (char c : {'d', 'e', 'f', 'g'}) longFolder += std::string(60, c) + "/";
    std::filesystem::create_directories(longFolder);
    const CString longName = longFolder + "long.frp";

    struct Case {
        const char* what;
        CString program;  // where the converter is looked for
        CString path;
        int answer;
        bool asked;       // the converter was handed the path
        bool opened;
    };
    const Case cases[] = {
        {"cancel", FREL_CONVERTER_FOLDER "Frel30", folder + "a.frp", IDCANCEL, false, false},
        {"no converter", "/opt/frel/Frel30", folder + "b.frp", IDOK, false, false},
        {"converted", FREL_CONVERTER_FOLDER "Frel30", folder + "c.frp", IDOK, true, true},
        {"path too long", FREL_CONVERTER_FOLDER "Frel30", longName, IDOK, false, false},
    };
    for (const Case& c : cases) {
        // The prompter is declared before the application and so outlives it, which keeps it there
        // for messages shown up to the very end.
        CScriptedPrompter prompter;
        CTestApp app;
        // The constructor was given kProgram; the path is replaced before InitInstance so that the
        // case decides where the converter is looked for.
        app.m_strProgramPath = c.program;
        ASSERT_TRUE(app.InitInstance()) << c.what;
        WriteBytes(c.path, old);
        {
            // What the converter would make of it: a project of this version.
            CFrelDoc current;
            // The finished result is put beside the project in all cases, so a case that should
            // not convert does not fail merely for lack of it.
            ASSERT_TRUE(current.OnSaveDocument((c.path + ".converted").c_str())) << c.what;
        }
        // Starting up may already have shown messages, so the conversion prompt is looked for from
        // this position on.
        const size_t before = prompter.Messages().size();
        prompter.Answer(c.answer);
        CDocument* doc = app.OpenDocumentFile(c.path);
        ASSERT_GT(prompter.Messages().size(), before) << c.what;
        EXPECT_EQ(prompter.Messages()[before].text, "Old project format. The file must be converted.");
        EXPECT_EQ(Exists(c.path + ".asked"), c.asked) << c.what;
        if (c.asked) {
            // The .asked file holds the path the converter received, which must be the project's
            // path unchanged.
            EXPECT_EQ(ReadText(c.path + ".asked"), c.path);
        }
        EXPECT_EQ(doc != nullptr, c.opened) << c.what;
        if (!c.opened) {
            EXPECT_EQ(FileBytes(c.path), old) << c.what;
        }
        app.GetDocManager().CloseAllDocuments();
        app.ExitInstance();
    }
    // A file too short for its first string is not a project: said so, nothing asked.
    CScriptedPrompter prompter;
    CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    WriteBytes(folder + "empty.frp", {});
    const size_t before = prompter.Messages().size();
    EXPECT_EQ(app.OpenDocumentFile(folder + "empty.frp"), nullptr);
    // Exactly one new message is allowed; no answer was scripted for this file.
    ASSERT_EQ(prompter.Messages().size(), before + 1);
    EXPECT_NE(prompter.Messages()[before].text, "Old project format. The file must be converted.");
    app.ExitInstance();
    std::filesystem::remove_all(folder);
}
#endif
