/*
 * Checks the project file as bytes: its exact layout, saving and opening again, and what happens
 * when a file is damaged or a save fails. Most tests turn a document into bytes and compare them
 * before and after an operation, so equal bytes stand for an unchanged document. Damaged input is
 * made from a good project by cutting it, flipping bits or patching names. The last test runs
 * saves in child processes, where a size limit or a kill can stop them without ending the test
 * run.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "media/Image.h"
#include "platform/framework/CmdTarget.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PanePict.h"
#include "project/PaneSeq.h"
#include "project/video/ProjectFileSupport.h"

namespace {
// Builds a string as the archive writes it, with a length byte and then the characters: "a.frp"
// starts with 5. This holds only below 255 characters, where one byte is enough for the length.
std::vector<BYTE> Counted(const std::string& s)
{
    std::vector<BYTE> out{BYTE(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

void PutLong(std::vector<BYTE>& out, int32_t v)
{
    // The lowest byte goes first, so 15000, which is 0x3A98, becomes 98 3A 00 00. The cast to
    // unsigned keeps the shift well defined for negative values such as -999999.
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(uint32_t(v) >> (8 * i)));
}

// Loads `bytes` into `target`; false when the load threw.
bool Loads(const std::vector<BYTE>& bytes, CFrelDoc& target)
{
    try {
        LoadBytes(bytes, [&](CArchive& ar) { target.Serialize(ar); });
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Compares documents by what they would store, so a change to something that isn't serialized goes
// unnoticed.
std::vector<BYTE> Snapshot(CFrelDoc& target)
{
    return ArchiveBytes([&](CArchive& ar) { target.Serialize(ar); });
}

struct ProjectFile : ProjectFixture {};

TEST_F(ProjectFile, TheEmptyProjectIsLaidOutItemByItem)
{
    CFrelDoc doc(0);
    std::vector<BYTE> want = Counted("Frel Document 3.0000");
    want.insert(want.end(), {0, 0, 0, 0});  // two empty lists
    for (int v : {80, 60, 1, 0, 0, 15000, 0, 24, 0, 1, 320, 240, 1, 2, 0, 0, 0, -999999, -999999}) PutLong(want, v);
    // The preview name belongs to this one document, so it is asked for and not written out as a
    // constant.
    const auto name = Counted(doc.GetPreviewFileName());
    want.insert(want.end(), name.begin(), name.end());
    BYTE record[CompressionSettings::kStoredSize];
    doc.m_movieCompression.Write(record);
    want.insert(want.end(), std::begin(record), std::end(record));
    doc.m_soundCompression.Write(record);
    want.insert(want.end(), std::begin(record), std::end(record));
    want.insert(want.end(), 18, 0);
    EXPECT_EQ(Snapshot(doc), want);

    // A new project writes PCM, mono, 22050 Hz, 16 bits.
    CScriptedDialogFactory dialogs;
    dialogs.AnswerGeneralProperties(GeneralPropertiesRequest{});
    CProjectServicesScope scope({nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr});
    CFrelDoc made;
    ASSERT_TRUE(made.OnNewDocument());
    const auto bytes = Snapshot(made);
    const std::vector<BYTE> format(bytes.end() - 18, bytes.end());
    // Read lowest byte first, the WAVEFORMATEX record is tag 1, one channel, 0x5622 = 22050
    // samples and 0xAC44 = 44100 bytes a second, 2 bytes a block, 16 bits and no extra bytes. The
    // byte rate is 22050 * 2.
    EXPECT_EQ(format, (std::vector<BYTE>{1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0, 0, 0}));
}

TEST_F(ProjectFile, EveryClipKindSavesOpensAndSavesAgainToTheSameBytes)
{
    const CString path = folder / "a.frp";
    {
        // Gone before the project opens again, so its preview movie name is free.
        CFrelDoc source;
        FillProject(source);
        source.SetModifiedFlag(TRUE);
        ASSERT_TRUE(source.OnSaveDocument(path.c_str()));
        EXPECT_FALSE(source.IsModified());
    }
    const auto saved = FileBytes(path);
    // Paths below the project's folder are stored relative to it.
    const std::string all(saved.begin(), saved.end());
    // The length byte 5 right before the name shows that the stored string is just p.png, with no
    // folder in front.
    EXPECT_NE(all.find("\x05p.png"), std::string::npos);
    EXPECT_EQ(all.find(folder.Path()), std::string::npos);

    CFrelDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(prompter.Messages().size(), 0u);
    EXPECT_EQ(opened.GetPathName(), path);
    EXPECT_EQ(opened.GetTitle(), "a.frp");
    EXPECT_TRUE(opened.IsModified());
    EXPECT_EQ(opened.GetUndoManager().GetUndoCount(), 0);
    ASSERT_EQ(opened.GetVideoClips().size(), 5u);
    EXPECT_EQ(opened.GetVideoClips()[0]->GetFilePath(), folder / "p.png");
    EXPECT_EQ(opened.GetVideoClips()[0]->m_pGroup, opened.GetVideoClips()[1]->m_pGroup);
    // The sound is linked to the first clip only, and that clip is also in a group with the
    // second. Equal top groups show that the nesting came back, not just the lists.
    EXPECT_EQ(opened.GetVideoClips()[0]->GetTopGroup(), opened.GetSoundClips()[0]->GetTopGroup());
    EXPECT_EQ(opened.GetCurrentFrame(), 17);
    int range[2];
    opened.GetTimeSelection(range);
    EXPECT_EQ(range[0], 3);
    EXPECT_EQ(range[1], 40);

    const CString again = folder / "b.frp";
    ASSERT_TRUE(opened.OnSaveDocument(again.c_str()));
    EXPECT_EQ(FileBytes(again), saved);
    // A snapshot is the file's bytes; an auto-save file is the title, the path and them.
    EXPECT_EQ(Snapshot(opened), saved);
    opened.WriteAutoSave();
    // Saving to b.frp moved the project path but not the title or the path name, so the auto-save
    // record still carries a.frp.
    std::vector<BYTE> want = Counted("a.frp");
    const auto p = Counted(path);
    want.insert(want.end(), p.begin(), p.end());
    want.insert(want.end(), saved.begin(), saved.end());
    EXPECT_EQ(FileBytes(opened.GetAutoSaveFileName()), want);
    EXPECT_EQ(opened.GetProjectPath(), again);
}

TEST_F(ProjectFile, OneLoadProbesEachFileOnce)
{
    // The file goes after the first clip read it: the next clips of the same file
    // still open, and only the next load misses it.
    doc.AddVideoClip(Picture("p.png", 0, 0).release());
    auto* remover = new CFileRemover;
    remover->m_strPath = folder / "p.png";
    // The remover must stand second: the first clip has read the file by then, and the 19 picture
    // clips after it load when the file is already gone.
    doc.AddVideoClip(remover);
    for (int i = 1; i < 20; ++i) doc.AddVideoClip(Picture("p.png", 10 * i, 0).release());
    const auto bytes = Snapshot(doc);
    CFrelDoc back(0);
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetClipCount(), 21);
    EXPECT_TRUE(env.dialogs.missingMessages.empty());
    // Nothing of the first load is remembered, so the first clip now misses the file. One message
    // shows that the load stopped there.
    EXPECT_FALSE(Loads(bytes, back));
    EXPECT_EQ(env.dialogs.missingMessages.size(), 1u);
}

TEST_F(ProjectFile, EveryTruncationIsRefusedAndChangesNothing)
{
    FillProject(doc);
    const auto bytes = Snapshot(doc);
    CFrelDoc target(0);
    FillOther(target);
    const auto before = Snapshot(target);
    const CString loadFolder = g_strLoadFolder;
    // Each shorter prefix is tried, from no bytes to all but the last. The target is reused
    // throughout, so the first load that leaves a trace stops the test, before later rounds can
    // blur where it happened.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(Loads(cut, target)) << n;
        ASSERT_EQ(Snapshot(target), before) << n;
        ASSERT_EQ(g_strLoadFolder, loadFolder);
    }
}

TEST_F(ProjectFile, FlippedBytesAreRefusedOrReadNeverHalfTaken)
{
    FillProject(doc);
    const auto bytes = Snapshot(doc);
    // The masks turn over a whole byte, its lowest bit and its top bit, which gives wild values,
    // near misses and sign changes.
    for (BYTE mask : {BYTE(0xFF), BYTE(0x01), BYTE(0x80)}) {
        for (size_t at = 0; at < bytes.size(); ++at) {
            std::vector<BYTE> flipped = bytes;
            flipped[at] ^= mask;
            // A fresh target is needed each time, since some flips still load and then rightly
            // change it. A flipped colour byte, for example, is a valid project.
            CFrelDoc target(0);
            FillOther(target);
            const auto before = Snapshot(target);
            if (!Loads(flipped, target)) {
                ASSERT_EQ(Snapshot(target), before) << at;
            }
        }
    }
}

TEST_F(ProjectFile, OpeningRefusesWhatIsNotACurrentProjectAndKeepsTheDocument)
{
    FillProject(doc);
    const CString good = folder / "good.frp";
    ASSERT_TRUE(doc.OnSaveDocument(good.c_str()));
    auto bytes = FileBytes(good);
    EXPECT_TRUE(CFrelDoc::IsCurrentProjectFile(good.c_str()));

    auto withHeader = bytes;
    // Byte 0 holds the length, 20, so index 20 is the last character of the header.
    withHeader[20] = '1';  // "Frel Document 3.0001"
    auto unknown = bytes;
    const std::string all(bytes.begin(), bytes.end());
    // The new name has the same nine characters in length, so the record around it stays readable
    // and only the class lookup fails.
    std::memcpy(unknown.data() + all.find("CPanePict"), "CPaneXyzt", 9);
    CFrelDoc wrongList(0);
    // The class itself is known here, but a sound clip doesn't belong in the video list, and the
    // load has to refuse it by name.
    wrongList.AddVideoClip(new CStubSnd1);
    const auto soundInVideo = Snapshot(wrongList);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        const char* reason;  // a part of the message
        bool current;
    } cases[] = {
        {"old.frp", withHeader, "not a project file of this version", false},
        {"unknown.frp", unknown, "\"CPaneXyzt\"", true},
        {"sound.frp", soundInVideo, "\"CStubSnd1\"", true},
        {"empty.frp", {}, "incomplete or damaged", false},
    };
    CFrelDoc target;
    FillOther(target);
    target.SetPathName("/films/other.frp");
    target.SetProjectPath("/films/other.frp");
    const auto before = Snapshot(target);
    for (const Case& c : cases) {
        const CString path = WriteFile(c.name, c.bytes);
        // This check can pass for a file that won't open: the unknown class and the misplaced
        // sound both have a valid header, and the trouble comes later in the file.
        EXPECT_EQ(CFrelDoc::IsCurrentProjectFile(path.c_str()), c.current) << c.name;
        const size_t shown = prompter.Messages().size();
        EXPECT_FALSE(target.OnOpenDocument(path.c_str())) << c.name;
        ASSERT_EQ(prompter.Messages().size(), shown + 1) << c.name;
        const CString& text = prompter.Messages().back().text;
        EXPECT_NE(text.find(path), CString::npos) << text;
        EXPECT_NE(text.find(c.reason), CString::npos) << text;
        EXPECT_EQ(Snapshot(target), before) << c.name;
        EXPECT_EQ(target.GetProjectPath(), "/films/other.frp");
        EXPECT_EQ(target.GetPathName(), "/films/other.frp");
    }
    EXPECT_FALSE(CFrelDoc::IsCurrentProjectFile((folder / "none.frp").c_str()));
}

TEST_F(ProjectFile, SaveAsAsksForAFileAndSaveReusesIt)
{
    CScriptedFileChooser chooser;
    chooser.Cancel();
    EXPECT_TRUE(doc.OnCommand(kCmdFileSave));
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].defaultExt, "frp");
    EXPECT_TRUE(chooser.Requests()[0].save);
    EXPECT_TRUE(doc.GetPathName().empty());

    // The answer has no extension on purpose; the checks below expect frp to be added.
    chooser.Answer(folder / "named");
    doc.SetModifiedFlag(TRUE);
    doc.OnCommand(kCmdFileSaveAs);
    EXPECT_EQ(doc.GetPathName(), folder / "named.frp");
    EXPECT_EQ(doc.GetTitle(), "named.frp");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(CFrelDoc::IsCurrentProjectFile((folder / "named.frp").c_str()));
    doc.OnCommand(kCmdFileSave);
    // The first Save and the Save As each asked once. This last Save has a path by now and must
    // not ask a third time.
    EXPECT_EQ(chooser.Requests().size(), 2u);
}

TEST_F(ProjectFile, AFailedSaveKeepsTheOldFileAndTheDocumentAsItWas)
{
    FillProject(doc);
    const CString path = folder / "keep.frp";
    ASSERT_TRUE(doc.DoSave(path));
    const auto old = FileBytes(path);
    doc.SetModifiedFlag(TRUE);

    // This clip throws only after its base record is written, and it comes after all the others,
    // so most of the project has been stored when the save fails.
    auto* bad = new CThrowingClip;
    bad->SetVisible(TRUE);
    doc.AddVideoClip(bad);
    EXPECT_FALSE(doc.DoSave(folder / "elsewhere.frp"));
    EXPECT_EQ(FileBytes(path), old);
    // The failed save was aimed at another name, so path, title and modified flag must all still
    // speak of keep.frp.
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetProjectPath(), path);
    EXPECT_EQ(doc.GetTitle(), "keep.frp");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].text.find("elsewhere.frp"), CString::npos);
    EXPECT_FALSE(std::ifstream(folder / "elsewhere.frp").good());
    // Paths in memory stay absolute after the failure.
    EXPECT_EQ(doc.GetVideoClips()[0]->GetFilePath(), folder / "p.png");
}

TEST_F(ProjectFile, ASaveCutShortInAChildLeavesTheOldFile)
{
    FillProject(doc);
    const CString path = folder / "big.frp";
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const auto old = FileBytes(path);
    // A project far larger than the old file.
    for (int i = 0; i < 400; ++i) doc.AddVideoClip(Picture("p.png", 100 + 10 * i, 0).release());

    // The child works on its own copy of the document but on the same files, so the parent can
    // look at what is left on disk.
    const pid_t limited = fork();
    ASSERT_GE(limited, 0);
    if (limited == 0) {
        // By default SIGXFSZ would end the process at the limit. When it is ignored, the write
        // returns an error instead and the save can report its failure.
        std::signal(SIGXFSZ, SIG_IGN);
        // The old project would fit, but one with 400 more clips runs into the limit partway.
        rlimit limit{rlim_t(old.size() + 100), rlim_t(old.size() + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is 0 when the save failed, as it should. _exit skips destructors and exit
        // handlers, so the child doesn't tidy up things the parent still uses.
        _exit(doc.OnSaveDocument(path.c_str()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(limited, &status, 0), limited);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(FileBytes(path), old);

    // Killed at some point of saving over and over: the file is one whole version.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        // The loop has no end of its own; only the kill below stops the child, at whatever point
        // of a save it has reached.
        for (;;) doc.OnSaveDocument(path.c_str());
    }
    usleep(150 * 1000);
    kill(killed, SIGKILL);
    // Waiting until the child is gone makes sure that nothing writes to the file while it is
    // opened.
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    CFrelDoc opened;
    EXPECT_TRUE(opened.OnOpenDocument(path.c_str()));
    // FillProject gives five video clips and one sound, 6 in all, and the loop added 400. Either
    // count is a whole version; a number in between would be a mixture.
    EXPECT_TRUE(opened.GetClipCount() == 6 || opened.GetClipCount() == 406) << opened.GetClipCount();
    EXPECT_TRUE(prompter.Messages().empty());
}
}
