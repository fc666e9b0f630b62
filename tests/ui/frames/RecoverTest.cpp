// Recover after a program that was killed: a child process of this test opens a
// project, changes it after saving, auto-saves and is killed; the next start
// restores the change from the auto-save file it left.
#include <QListWidget>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/FrelApp.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/AutoSaveFiles.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/dialogs/RecoverDlg.h"
#include "ui/frames/AutoSaveTimer.h"
#include "ui/frames/MainFrame.h"
#include "ui/services/WidgetDialogFactory.h"

// POSIX leaves it to the program to declare this; posix_spawn gets it below so that the child
// inherits the environment.
extern char** environ;

namespace {
constexpr UINT kCmdRecover = 32923;
constexpr char kChildVariable[] = "FREL_RECOVER_CHILD";

// The child creates this file once it has auto-saved and the parent polls for it, so both
// processes must arrive at the same data folder.
CString ReadyMark() { return GetDataFolder() + "child-ready"; }
CString ProjectFile() { return GetDataFolder() + "kept.frp"; }

// Chooses every listed file in the real dialog, without running it modally.
class CChooseAll : public CWidgetDialogFactory {
public:
    BOOL RunRecoverProjects(std::vector<CString>& chosen) override
    {
        CRecoverDlg dialog(chosen);
        if (!dialog.OnInitDialog()) return FALSE;
        // Keeps the paths the dialog offered, for the test to compare, before OK ends it.
        listed = dialog.Paths();
        dialog.findChild<QListWidget*>("1076")->selectAll();
        dialog.OnOK();
        return TRUE;
    }
    std::vector<CString> listed;
};

// One running program with its main window, wired to the dialogs the test supplies; these must
// outlive it. Members are destroyed in reverse order, so the services scope goes first, then the
// windows it points to, then the app the windows refer to.
struct Program {
    Program(IDialogFactory& dialogs)
    {
        ProjectServices services = GetProjectServices();
        services.mainFrame = &windows;
        services.dialogs = &dialogs;
        scope = std::make_unique<CProjectServicesScope>(services);
        app.SetWindows(&windows);
    }
    CMainFrame& Frame() { return *windows.GetMainFrame(); }
    bool Run(UINT id) { return Frame().Actions().Execute(id); }
    bool Enabled(UINT id)
    {
        // The action's state is brought up to date first; otherwise isEnabled() would give the
        // answer of an earlier moment. The id must be a registered one, as the result of Find is
        // used unchecked.
        Frame().Actions().UpdateAction(id);
        return Frame().Actions().Find(id)->isEnabled();
    }

    CFrelApp app;
    CWidgetWindows windows{app};
    std::unique_ptr<CProjectServicesScope> scope;
};
}

// The child's part; it runs only when the test below starts it.
TEST(RecoverChild, SavesChangesAutoSavesAndWaitsToBeKilled)
{
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "started by KilledProgram only";
    CScriptedPrompter prompter;
    CScriptedFileChooser chooser;
    CWidgetDialogFactory dialogs;
    // "General properties" of the new project: OK.
    CScriptedModalRunner runner;
    runner.SetStandingAnswer(128, CScriptedModalRunner::PressOk);
    Program program(dialogs);
    ASSERT_TRUE(program.app.InitInstance());
    ASSERT_TRUE(program.Run(ID_FILE_NEW));
    // The answer has to be waiting before the command asks for a file name.
    chooser.Answer(ProjectFile());
    ASSERT_TRUE(program.Run(ID_FILE_SAVE_AS));
    auto* doc = dynamic_cast<CFrelDoc*>(program.Frame().GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // This selection is made after the save, so it exists only in the auto-save file and shows
    // later which file was restored.
    const int selection[2] = {10, 20};
    doc->SetTimeSelection(selection);
    // Fires the timer's work directly instead of waiting for its interval.
    program.Frame().GetAutoSaveTimer().Tick();
    // Written only after the auto-save, since the parent kills this process as soon as the file
    // appears.
    std::FILE* mark = std::fopen(ReadyMark().c_str(), "w");
    ASSERT_NE(mark, nullptr);
    std::fclose(mark);
    // Keeps the project open until the kill arrives; returning would run the destructors and end
    // the program in an orderly way.
    std::this_thread::sleep_for(std::chrono::seconds(60));
    FAIL() << "was not killed";
}

TEST(KilledProgram, LeavesAnAutoSaveFileThatRecoverRestores)
{
    // Must come before the child starts: a ready mark left by an earlier run would end the wait
    // too soon.
    std::filesystem::remove_all(GetDataFolder());
    std::filesystem::create_directories(GetDataFolder());

    const std::string self = GetProgramPath();
    const std::string filter = "--gtest_filter=RecoverChild.*";
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    // Set only around the spawn: the child takes its copy of the environment there, and this
    // process goes on without the mark.
    setenv(kChildVariable, "1", 1);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ), 0);
    unsetenv(kChildVariable);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    bool exited = false;
    // The wait ends in three ways: the mark appears, 60 seconds pass, or the child ends by itself.
    while (!std::filesystem::exists(ReadyMark()) && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) {
            exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A child already collected by waitpid must not be killed, as its number may belong to another
    // process by now.
    if (!exited) {
        kill(child, SIGKILL);
        // Blocks until the child is really gone, so it can't touch its files while the recovery
        // runs.
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(std::filesystem::exists(ReadyMark())) << "the child ended before it auto-saved";
    // True only for an end by a signal; a child that returned normally would not stand for a
    // killed program.
    ASSERT_TRUE(WIFSIGNALED(status));

    CScriptedPrompter prompter;
    CChooseAll dialogs;
    Program program(dialogs);
    ASSERT_TRUE(program.app.InitInstance());
    ASSERT_TRUE(program.Enabled(kCmdRecover));
    ASSERT_TRUE(program.Run(kCmdRecover));
    ASSERT_EQ(dialogs.listed.size(), 1u);
    const CString file = dialogs.listed[0];

    auto* doc = dynamic_cast<CFrelDoc*>(program.Frame().GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), ProjectFile());
    EXPECT_EQ(doc->GetTitle(), "kept.frp");
    int range[2];
    doc->GetTimeSelection(range);
    EXPECT_EQ(range[0], 10);
    EXPECT_EQ(range[1], 20);
    EXPECT_TRUE(doc->IsAutoSaveFile(file.c_str()));
    // Adopted: nothing more to recover, and the file goes with its project.
    EXPECT_FALSE(program.Enabled(kCmdRecover));
    program.app.GetDocManager().CloseAllDocuments();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(program.Enabled(kCmdRecover));
}
