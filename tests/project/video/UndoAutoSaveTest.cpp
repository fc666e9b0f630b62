/*
 * Checks a document's undo history and its auto-save files by comparing serialised bytes. The undo
 * tests open a saved project, move a clip, commit the edit and step back and forth, also when a
 * snapshot fails to load or memory runs short. The auto-save tests follow a file from the program
 * that holds it, through that program's death, to the document that adopts and finally deletes it.
 * Messages pile up in the shared prompter, so its count shows whether a failure was reported.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/framework/Archive.h"
#include "platform/framework/CmdTarget.h"
#include "project/AutoSaveFiles.h"
#include "project/FrelDoc.h"
#include "project/video/ProjectFileSupport.h"

namespace {
// The bytes a save would write. They include the ruler settings, which matters when states are
// compared after an undo.
std::vector<BYTE> Snapshot(CFrelDoc& target)
{
    return ArchiveBytes([&](CArchive& ar) { target.Serialize(ar); });
}

// Asks the document as a menu would. The inner check fails if the command is not handled at all,
// which differs from being disabled.
BOOL Enabled(CFrelDoc& target, UINT id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(target.OnUpdateCommand(ui));
    return ui.m_bEnabled;
}

bool Exists(const CString& path) { return std::ifstream(path).good(); }

struct UndoAutoSave : ProjectFixture {
    // A saved project opened, as the user finds it.
    CString OpenProject(CFrelDoc& target)
    {
        const CString path = folder / "u.frp";
        CFrelDoc source(0);
        FillProject(source);
        source.SetProjectPath(path);
        const auto bytes = Snapshot(source);
        WriteFile("u.frp", bytes);
        // Opening also puts the first state into the history, so there is nothing to undo yet but
        // memory is already in use.
        EXPECT_TRUE(target.OnOpenDocument(path.c_str()));
        return path;
    }
    // Moves the third video clip along strip 3. The commit comes last because it records the state
    // after the move as a step.
    static void Move(CFrelDoc& target, int start)
    {
        target.GetVideoClips()[2]->SetPosition(CPoint(start, 3));
        target.CommitEdit();
    }
};

TEST_F(UndoAutoSave, UndoAndRedoMoveBetweenTheSnapshots)
{
    OpenProject(doc);
    EXPECT_FALSE(Enabled(doc, kCmdEditUndo));
    EXPECT_FALSE(Enabled(doc, kCmdEditRedo));
    const auto opened = Snapshot(doc);

    Move(doc, 70);
    const auto moved = Snapshot(doc);
    EXPECT_TRUE(Enabled(doc, kCmdEditUndo));
    // Ruler changes record nothing, and undoing keeps them.
    doc.SetRulerUnit(kCmdFirstRulerUnit + 5);
    doc.SetTimeUnits(kCmdFirstTimeUnits + 2);
    const int framesPerCell = doc.GetFramesPerCell();
    // Cleared so that the check after the undo shows that undoing does not set the flag.
    doc.SetModifiedFlag(FALSE);

    EXPECT_TRUE(doc.OnCommand(kCmdEditUndo));
    EXPECT_EQ(doc.GetVideoClips()[2]->GetStart(), 5);
    EXPECT_EQ(doc.GetRulerUnit(), 5);
    EXPECT_EQ(doc.GetTimeUnits(), 2);
    EXPECT_EQ(doc.GetFramesPerCell(), framesPerCell);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(Enabled(doc, kCmdEditUndo));
    EXPECT_TRUE(Enabled(doc, kCmdEditRedo));
    // Undo kept the ruler settings, but the snapshot holds those from before. They are put back by
    // hand, or the bytes would differ.
    doc.m_nRulerUnit = 0;
    doc.m_nTimeUnits = 0;
    doc.m_nFramesPerCell = 1;
    EXPECT_EQ(Snapshot(doc), opened);

    doc.OnCommand(kCmdEditRedo);
    doc.m_nRulerUnit = 0;
    doc.m_nTimeUnits = 0;
    doc.m_nFramesPerCell = 1;
    EXPECT_EQ(Snapshot(doc), moved);
    doc.OnCommand(kCmdEditUndo);
    // A new edit after an undo drops the redo steps, leaving one step to undo.
    Move(doc, 90);
    EXPECT_FALSE(Enabled(doc, kCmdEditRedo));
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 1);
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(UndoAutoSave, ASnapshotThatDoesNotLoadChangesNothing)
{
    OpenProject(doc);
    Move(doc, 70);
    const auto now = Snapshot(doc);
    folder.Remove("q.png");  // the bin-only clip's picture
    doc.OnCommand(kCmdEditUndo);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].text.find("q.png"), CString::npos) << prompter.Messages()[0].text;
    EXPECT_EQ(Snapshot(doc), now);
    // The failed step stays in the history and is not moved to redo, so the undo can be tried
    // again.
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 1);
    EXPECT_EQ(doc.GetUndoManager().GetRedoCount(), 0);
}

TEST_F(UndoAutoSave, TheHistoryStaysWithinItsMemoryAndKeepsTheCurrentState)
{
    OpenProject(doc);
    const size_t one = doc.GetUndoManager().GetMemoryUsed();
    // Room for three and a half snapshots, so three are kept: the current one and two to undo.
    // After moves to 100 through 105 the oldest left is 103.
    doc.GetUndoManager().SetMemoryLimit(3 * one + one / 2);
    for (int i = 0; i < 6; ++i) Move(doc, 100 + i);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 2);
    EXPECT_LE(doc.GetUndoManager().GetMemoryUsed(), 3 * one + one / 2);
    doc.OnCommand(kCmdEditUndo);
    doc.OnCommand(kCmdEditUndo);
    EXPECT_EQ(doc.GetVideoClips()[2]->GetStart(), 103);
    EXPECT_FALSE(Enabled(doc, kCmdEditUndo));

    // Less than one snapshot needs. The current state is kept all the same, and the undo and redo
    // steps go.
    doc.GetUndoManager().SetMemoryLimit(1);
    Move(doc, 200);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 0);
    EXPECT_EQ(doc.GetUndoManager().GetRedoCount(), 0);
    EXPECT_EQ(doc.GetUndoManager().GetMemoryUsed(), Snapshot(doc).size());
}

TEST_F(UndoAutoSave, AFailedAutoSaveKeepsThePreviousFile)
{
    OpenProject(doc);
    doc.WriteAutoSave();
    const auto written = FileBytes(doc.GetAutoSaveFileName());
    ASSERT_FALSE(written.empty());
    // Saving this clip throws. The old bytes must survive, so the auto-save file may be replaced
    // only after the new content is complete.
    auto* bad = new CThrowingClip;
    doc.AddVideoClip(bad);
    doc.WriteAutoSave();
    EXPECT_EQ(FileBytes(doc.GetAutoSaveFileName()), written);
    EXPECT_TRUE(prompter.Messages().empty());
}

// A child edits and auto-saves, holds its file while it runs and is killed: only
// then is the file offered, restored and, when the restored project closes, deleted.
TEST_F(UndoAutoSave, AProjectLeftByAKilledProgramIsFoundAndRestored)
{
    const CString path = folder / "crashed.frp";
    // One pipe brings the file name to the parent. Nothing is written to the other, so the child's
    // read blocks and keeps the document open.
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit or the kill, so the destructor of its document, which
    // would delete the auto-save file, does not run.
    if (child == 0) {
        CFrelDoc edited;
        FillProject(edited);
        edited.SetPathName(path);
        edited.SetProjectPath(path);
        edited.SetTitle("My film");
        edited.GetVideoClips()[2]->SetPosition(CPoint(77, 3));
        edited.RecordChange();
        edited.WriteAutoSave();
        const CString name = edited.GetAutoSaveFileName();
        if (write(toParent[1], name.c_str(), name.size()) != ssize_t(name.size())) _exit(2);
        char c;
        if (read(toChild[0], &c, 1) != 1) _exit(3);  // runs until killed
        _exit(0);
    }
    // With this end closed, a child that dies early makes the read return 0 instead of blocking
    // for good.
    close(toParent[1]);
    char buffer[512] = {};
    ASSERT_GT(read(toParent[0], buffer, sizeof buffer - 1), 0);
    const CString file = buffer;
    ASSERT_TRUE(Exists(file));
    const auto bytes = FileBytes(file);

    auto listed = [&] {
        for (const AutoSaveFileInfo& info : ListAutoSaveFiles())
            if (info.file == file) return true;
        return false;
    };
    // Held by the running child: not listed, not restored, not deleted.
    EXPECT_FALSE(listed());
    {
        CFrelDoc other;
        EXPECT_FALSE(other.RestoreFromAutoSave(file));
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Messages()[0].text, "Can't restore document!");
        EXPECT_EQ(other.GetClipCount(), 0);
    }
    EXPECT_FALSE(DeleteAutoSaveFile(file));
    EXPECT_EQ(FileBytes(file), bytes);

    // SIGKILL cannot be caught, so the child cleans nothing up. Waiting for it makes sure that it
    // no longer holds the file when the list is read.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(toParent[0]);
    close(toChild[0]);
    close(toChild[1]);

    const auto entries = ListAutoSaveFiles();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.file == file; });
    ASSERT_NE(it, entries.end());
    EXPECT_EQ(it->title, "My film");
    EXPECT_EQ(it->path, path);
    EXPECT_GT(it->time, 0);
    // This program's own live documents are never offered.
    for (const auto& e : entries) EXPECT_NE(e.file, doc.GetAutoSaveFileName());

    {
        SetRestoringProjects(TRUE);
        CFrelDoc restored;
        ASSERT_TRUE(restored.OnNewDocument());
        SetRestoringProjects(FALSE);
        const CString own = restored.GetAutoSaveFileName();
        ASSERT_TRUE(restored.RestoreFromAutoSave(file));
        EXPECT_EQ(restored.GetTitle(), "My film");
        EXPECT_EQ(restored.GetPathName(), path);
        EXPECT_EQ(restored.GetProjectPath(), path);
        ASSERT_EQ(restored.GetClipCount(), 6);
        EXPECT_EQ(restored.GetVideoClips()[2]->GetStart(), 77);
        // The document now owns the crashed program's file: its own is gone, and the adopted one
        // is held and no longer listed.
        EXPECT_EQ(restored.GetAutoSaveFileName(), file);
        EXPECT_FALSE(Exists(own));
        EXPECT_FALSE(listed());
        // It goes on saving into the adopted file.
        restored.WriteAutoSave();
        EXPECT_EQ(FileBytes(file), bytes);
    }
    // Closing the restored document at the end of the block removed both the file and its lock.
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(Exists(AutoSaveLockPath(file)));
}

TEST_F(UndoAutoSave, ADamagedAutoSaveFileShowsTheMessageAndStays)
{
    OpenProject(doc);
    doc.WriteAutoSave();
    auto bytes = FileBytes(doc.GetAutoSaveFileName());
    // Only the end is cut off, so the file can still be listed; the damage shows when it is
    // restored. The one-byte file below is not even listed.
    bytes.resize(bytes.size() - 30);
    const CString damaged = GetAutoSaveFolder() + "AS7FFF.tmp";
    {
        std::ofstream out(damaged, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const CString unreadable = GetAutoSaveFolder() + "AS7FFE.tmp";
    std::ofstream(unreadable) << "\xff";

    const auto entries = ListAutoSaveFiles();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.file == damaged; }));
    EXPECT_FALSE(std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.file == unreadable; }));

    for (const CString& file : {damaged, unreadable}) {
        const auto before = FileBytes(file);
        CFrelDoc target;
        // Noted before the attempt: a failed restore must leave the document with its own file.
        const CString own = target.GetAutoSaveFileName();
        const size_t shown = prompter.Messages().size();
        EXPECT_FALSE(target.RestoreFromAutoSave(file));
        ASSERT_EQ(prompter.Messages().size(), shown + 1);
        EXPECT_EQ(prompter.Messages().back().text, "Can't restore document!");
        EXPECT_EQ(target.GetClipCount(), 0);
        EXPECT_TRUE(target.GetProjectPath().empty());
        EXPECT_TRUE(target.GetPathName().empty());
        EXPECT_EQ(target.GetAutoSaveFileName(), own);
        EXPECT_EQ(FileBytes(file), before);
    }
    EXPECT_TRUE(Exists(damaged));
    EXPECT_TRUE(DeleteAutoSaveFile(damaged));
    EXPECT_TRUE(DeleteAutoSaveFile(unreadable));
    EXPECT_FALSE(Exists(damaged));
    // Not an auto-save file: neither deleted nor adopted.
    EXPECT_FALSE(DeleteAutoSaveFile(folder / "u.frp"));
    {
        CFrelDoc target;
        EXPECT_FALSE(target.RestoreFromAutoSave(folder / "u.frp"));
    }
    EXPECT_TRUE(Exists(folder / "u.frp"));
    EXPECT_FALSE(Exists(AutoSaveLockPath(folder / "u.frp")));
}
}
