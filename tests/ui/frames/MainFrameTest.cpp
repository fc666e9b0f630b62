/*
 * Runs the whole editor on a data folder and checks its commands, windows, timers and the files it
 * leaves. Scripted choosers, prompters and dialogs need their answers before the command that asks
 * for them. Closing the main frame and then calling ExitInstance completes a run, so stored
 * settings are checked after both. Restart tests build a second application with its own windows
 * in the same process, and install its services before InitInstance.
 */
#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sys/inotify.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "app/FrelApp.h"
#include "app/InterfaceColors.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/services/ProjectServices.h"
#include "support/EditorFixture.h"
#include "support/QtTestEnvironment.h"
#include "support/ScriptedDialogs.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "project/AutoSaveFiles.h"
#include "ui/frames/AutoSaveTimer.h"
#include "ui/frames/ConFrame.h"
#include "ui/frames/ConSplitter.h"
#include "ui/frames/DocFrame.h"
#include "ui/frames/MainFrame.h"
#include "ui/frames/MiniFrameWndPos.h"
#include "ui/widgets/FrameToolBar.h"
#include "project/FrelDoc.h"
#include "ui/services/WidgetDialogFactory.h"

namespace {

// The application with its windows; the program folder is the test's, with the
// sound component beside it.
class Editor : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // New asks for the general properties: their defaults are taken.
        runner.SetStandingAnswer(128, CScriptedModalRunner::PressOk);
    }

    // The action is brought up to date first, since its state may date from before the last
    // change. The id must belong to a registered action, because the result of Find is used
    // without a check.
    bool Enabled(UINT id)
    {
        Frame().Actions().UpdateAction(id);
        return Frame().Actions().Find(id)->isEnabled();
    }
    // An open project accounts for two windows, so 2 means one project and 0 means none.
    int FrameCount() { return int(Frame().GetMdiArea()->subWindowList().size()); }
    CString ProjectPath(const char* name) { return GetDataFolder() + name; }

    CScriptedFileChooser chooser;
    // The standing answer set in SetUp serves repeated New commands, so those tests needn't queue
    // one per project.
    CScriptedModalRunner runner;
};

TEST_F(Editor, NewSaveAsCloseAndOpenOfARealProject)
{
    ASSERT_TRUE(app.InitInstance());
    // The sound component, under SDL's dummy driver; no message 107.
    EXPECT_NE(app.m_pSoundOutput, nullptr);
    // Starting also leaves a desktop entry and a MIME package in folders beside the data folder.
    EXPECT_TRUE(std::filesystem::exists(GetDataFolder() + "../applications/frel30.desktop"));
    EXPECT_TRUE(std::filesystem::exists(GetDataFolder() + "../mime/packages/frel30.xml"));
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_EQ(FrameCount(), 2);
    CDocument* doc = Frame().GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    for (CDocFrame* f : Frame().FramesOf(doc))
        if (f->GetKind() == CDocFrame::Kind::Construction) {
            // A star may follow the suffix, and the test accepts the title with or without it.
            EXPECT_TRUE(f->windowTitle().endsWith(" (Construction)*") || f->windowTitle().endsWith(" (Construction)"));
            EXPECT_EQ(dynamic_cast<CConFrame*>(f)->GetSplitter()->count(), 2);
        }

    const CString path = ProjectPath("first.frp");
    chooser.Answer(path);
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(doc->GetPathName(), path);

    // Saved: closing asks nothing.
    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    EXPECT_EQ(prompter.Messages().size(), 0u);
    EXPECT_EQ(FrameCount(), 0);
    // With the last project closed, Save has no document to act on.
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));

    chooser.Answer(path);
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(FrameCount(), 2);
    ASSERT_NE(Frame().GetActiveDocument(), nullptr);
    EXPECT_EQ(Frame().GetActiveDocument()->GetPathName(), path);
    // Calling front on an empty list is undefined, so the test stops here if the list has no
    // entry.
    ASSERT_FALSE(app.GetDocManager().m_recentFiles.GetFiles().empty());
    EXPECT_EQ(app.GetDocManager().m_recentFiles.GetFiles().front(), path);
}

TEST_F(Editor, CommandsWithoutAHandlerStayDisabledAndTheDocumentsComeFirst)
{
    ASSERT_TRUE(app.InitInstance());
    // The colour value keeps red in its lowest byte, then green, then blue, so it is taken apart
    // for QColor.
    const COLORREF background = GetInterfaceColor(2);
    EXPECT_EQ(Frame().GetMdiArea()->background().color(),
              QColor(int(background & 0xFF), int((background >> 8) & 0xFF), int((background >> 16) & 0xFF)));
    // Every menu entry has its action, named by its id.
    for (UINT id : {57600u, 57601u, 57643u, 32862u, 32829u, ID_APP_EXIT}) {
        QAction* a = Frame().findChild<QAction*>(QString::number(id));
        ASSERT_NE(a, nullptr) << id;
        EXPECT_EQ(a, Frame().Actions().Find(id));
    }
    EXPECT_TRUE(Enabled(ID_FILE_NEW));
    EXPECT_TRUE(Enabled(ID_FILE_OPEN));
    EXPECT_FALSE(Enabled(ID_FILE_SAVE));
    EXPECT_FALSE(Enabled(57643));  // Undo: no document
    EXPECT_FALSE(Enabled(32862));  // no handler yet
    // A disabled command isn't carried out, and Run reports that with false.
    EXPECT_FALSE(Run(32862));

    ASSERT_TRUE(Run(ID_FILE_NEW));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    // The document's own Save handles it: a new project asks for a name.
    chooser.Cancel();
    // True although the chooser was cancelled: it tells that a handler took the command, not that
    // a file was written. The empty answer queue below shows that the chooser was really asked.
    EXPECT_TRUE(Run(ID_FILE_SAVE));
    EXPECT_EQ(chooser.PendingAnswers(), 0u);
    // Shortcuts of the accelerator table.
    EXPECT_EQ(Frame().Actions().Find(ID_FILE_SAVE)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Frame().Actions().Find(57643)->shortcuts().size(), 2);
}

TEST_F(Editor, ExitAsksForModifiedProjectsAndKeepsWhatWasNotConfirmed)
{
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(Run(ID_FILE_NEW));
    CDocument* doc = Frame().GetActiveDocument();
    // The flag is set by hand so that closing has something to ask about.
    doc->SetModifiedFlag(TRUE);

    prompter.Answer(IDCANCEL);
    // Cancel in the prompt has to stop the close and leave both windows of the project open.
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_NE(prompter.Messages()[0].text.find("Save changes to "), CString::npos);
    EXPECT_EQ(FrameCount(), 2);

    const CString path = ProjectPath("kept.frp");
    // The project has no file name yet, so Yes leads on to the file chooser, and both answers must
    // be ready.
    prompter.Answer(IDYES);
    chooser.Answer(path);
    EXPECT_TRUE(Frame().close());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(FrameCount(), 0);
    app.ExitInstance();
    CProfile& profile = app.GetProfile();
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1", CString()), path);
}


TEST_F(Editor, FloatingWindowsAndTheToolbarChoiceSurviveARestart)
{
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(Frame().GetPreviewWnd()->windowTitle(), "Preview");
    EXPECT_EQ(Frame().GetPalette()->windowTitle(), "Transitions");
    EXPECT_EQ(Frame().GetNavigator()->windowTitle(), "Navigator");
    // A first start: every floating window shown, floating, half the screen.
    for (CMiniFrameWndPos* w : {Frame().GetPreviewWnd(), Frame().GetPalette(), Frame().GetNavigator()}) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->IsPopup());
        // Half of a 1024 x 768 screen, centred: (1024 - 512) / 2 = 256 and (768 - 384) / 2 = 192.
        EXPECT_EQ(w->ScreenRect(), QRect(256, 192, 512, 384));
    }
    ASSERT_TRUE(Run(32913));  // text labels off
    // Docking moves the palette into the client area as a child, yet its place on the screen must
    // stay the same.
    Frame().GetPalette()->SetPopup(false);
    EXPECT_EQ(Frame().GetPalette()->parentWidget(), Frame().GetMdiArea()->viewport());
    EXPECT_EQ(Frame().GetPalette()->ScreenRect().topLeft(), QPoint(256, 192));
    ASSERT_TRUE(Run(32830));  // preview hidden
    ASSERT_TRUE(Frame().close());
    app.ExitInstance();
    CProfile& profile = app.GetProfile();
    // The default of 9 differs from the values expected here, so a key that wasn't written fails
    // the check instead of passing by chance.
    EXPECT_EQ(profile.GetProfileInt("TOOLBAR", "COOL", 9), 0);
    EXPECT_EQ(profile.GetProfileInt("TRANSITION_WND", "POPUP", 9), 0);
    EXPECT_EQ(profile.GetProfileInt("TRANSITION_WND", "X", 9), 256);
    EXPECT_EQ(profile.GetProfileInt("PREVIEW_WND", "VISIBLE", 9), 0);

    // The second application reads the settings that the first one wrote on exit, which stands for
    // a restart.
    CFrelApp next;
    CWidgetWindows nextWindows(next);
    ProjectServices services = GetProjectServices();
    services.mainFrame = &nextWindows;
    CProjectServicesScope nextScope(services);
    next.SetWindows(&nextWindows);
    ASSERT_TRUE(next.InitInstance());
    CMainFrame& frame = *nextWindows.GetMainFrame();
    EXPECT_FALSE(frame.GetPalette()->IsPopup());
    EXPECT_EQ(frame.GetPalette()->parentWidget(), frame.GetMdiArea()->viewport());
    EXPECT_FALSE(frame.GetPreviewWnd()->isVisible());
    frame.Actions().UpdateAction(32913);
    EXPECT_FALSE(frame.Actions().Find(32913)->isChecked());
    next.GetDocManager().CloseAllDocuments();
}

TEST_F(Editor, TheRulerUnitsListFollowsTheProjectAndSendsTheChosenUnit)
{
    ASSERT_TRUE(app.InitInstance());
    QComboBox* list = Frame().GetToolBar()->RulerUnitsList();
    ASSERT_EQ(list->count(), 15);
    EXPECT_EQ(list->itemText(0), "1frame");
    EXPECT_EQ(list->itemText(10), "1 min");
    EXPECT_FALSE(list->isEnabled());
    ASSERT_TRUE(Run(ID_FILE_NEW));
    auto* doc = dynamic_cast<CFrelDoc*>(Frame().GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    Frame().UpdateCommands();
    EXPECT_TRUE(list->isEnabled());
    // The document's unit is read as the list index, while SetRulerUnit below takes the command
    // id, that is the first unit's id plus the index.
    EXPECT_EQ(list->currentIndex(), doc->GetRulerUnit());
    // Following the project sends nothing; a choice sends 32798 + its index.
    std::vector<UINT> sent;
    // From here on the list's commands are recorded instead of being run.
    Frame().GetToolBar()->SetCommandSender([&sent](UINT id) { sent.push_back(id); });
    doc->SetRulerUnit(kCmdFirstRulerUnit + 10);
    Frame().UpdateCommands();
    EXPECT_EQ(list->currentIndex(), 10);
    EXPECT_TRUE(sent.empty());
    // Qt emits this signal for a user's choice and not when code changes the index, so the test
    // emits it itself. Index 10 must send 32798 + 10 = 32808.
    emit list->activated(10);
    EXPECT_EQ(sent, std::vector<UINT>{32808});
}

}

namespace {
// A file that can't be opened gives an empty vector, just like an empty file, so callers have to
// tell the two apart.
std::vector<BYTE> FileBytes(const CString& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}

TEST_F(Editor, HelpAndF1OpenTheTopicOfTheActiveWindowsTemplate)
{
    ASSERT_TRUE(app.InitInstance());
    QAction* help = Frame().Actions().Find(57670);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    // A topic is 0x20000 plus a template number: 113 for the main frame with no project open, 119
    // for a construction window and 127 for the project's other window.
    EXPECT_EQ(Frame().GetHelpTopic(), 0x20000u + 113);
    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_EQ(Frame().FramesOf(Frame().GetActiveDocument()).size(), 2u);
    for (CDocFrame* f : Frame().FramesOf(Frame().GetActiveDocument())) {
        Frame().GetMdiArea()->setActiveSubWindow(f);
        EXPECT_EQ(Frame().GetHelpTopic(),
                  0x20000u + (f->GetKind() == CDocFrame::Kind::Construction ? 119 : 127));
    }
}

TEST_F(Editor, TheAutoSaveTimerSavesEveryProjectAtTheStoredInterval)
{
    CProfile& profile = CProfile::ForFile(CFrelApp::SettingsFileFor(GetProgramPath()));
    // Written before the start so that the frame's timer finds it: zero minutes is below the
    // minimum and must run as one.
    profile.WriteProfileInt("AUTOSAVE", "MIN", 0);
    ASSERT_TRUE(app.InitInstance());
    CAutoSaveTimer& timer = Frame().GetAutoSaveTimer();
    // A first start saves every 5 minutes; below one minute counts as one.
    EXPECT_TRUE(timer.IsOn());
    EXPECT_EQ(timer.GetTimerId(), 1309u);
    EXPECT_EQ(timer.IntervalMs(), 60000);
    EXPECT_EQ(timer.GetTimer()->interval(), 60000);
    // The timer's interval is clamped, but the profile keeps the number as given. 35791 minutes is
    // 2147460000 ms, the most whole minutes that fit in a signed 32-bit count; one more would pass
    // 2147483647.
    for (auto [minutes, ms] : {std::pair{5, 300000}, {-3, 60000}, {60, 3600000}, {1 << 30, 35791 * 60000}}) {
        timer.SetAutoSave(true, minutes);
        EXPECT_EQ(timer.GetTimer()->interval(), ms) << minutes;
        EXPECT_EQ(profile.GetProfileInt("AUTOSAVE", "MIN", 0), minutes);
    }
    timer.SetAutoSave(false, 7);
    // An id of zero is how the timer reports that it is off.
    EXPECT_EQ(timer.GetTimerId(), 0u);
    EXPECT_FALSE(timer.GetTimer()->isActive());
    EXPECT_EQ(profile.GetProfileInt("AUTOSAVE", "USE", 1), 0);

    ASSERT_TRUE(Run(ID_FILE_NEW));
    ASSERT_TRUE(Run(ID_FILE_NEW));
    const std::vector<AutoSaveFileInfo> none = ListAutoSaveFiles();
    EXPECT_TRUE(none.empty());
    // Called by hand in place of a timer event; it saves the projects even though automatic saving
    // was switched off above.
    timer.Tick();
    // Each open project wrote its own file (held, so not offered for recovery).
    int written = 0;
    // Other files may lie in the folder, so the count takes those with the right extension that
    // have content.
    for (const auto& entry : std::filesystem::directory_iterator(GetAutoSaveFolder()))
        if (entry.path().extension() == ".tmp" && entry.file_size() > 0) ++written;
    EXPECT_EQ(written, 2);
}

TEST_F(Editor, PrevDatGivesThePreviewSettingsAndExitWritesThem)
{
    const CString prev = GetDataFolder() + "prev.dat";
    // Copies the services now in force and replaces just the main frame, so the fixture's other
    // services stay in use.
    auto servicesFor = [](CWidgetWindows& w) {
        ProjectServices services = GetProjectServices();
        services.mainFrame = &w;
        return services;
    };
    {
        // Missing: 160 x 120.
        CFrelApp first;
        // The first run lives in its own block, so its services are taken down again before the
        // second application installs its own.
        CWidgetWindows firstWindows(first);
        CProjectServicesScope firstScope(servicesFor(firstWindows));
        first.SetWindows(&firstWindows);
        ASSERT_TRUE(first.InitInstance());
        EXPECT_EQ(firstWindows.GetPreviewSettings().width, 160);
        EXPECT_EQ(firstWindows.GetPreviewSettings().height, 120);
        PreviewSettings changed = firstWindows.GetPreviewSettings();
        changed.width = 320;
        // Changed in memory at this point; the file is read after the close and ExitInstance
        // below.
        firstWindows.SetPreviewSettings(changed);
        ASSERT_TRUE(firstWindows.GetMainFrame()->close());
        first.ExitInstance();
    }
    std::vector<BYTE> bytes = FileBytes(prev);
    ASSERT_EQ(bytes.size(), 360u);
    // The width is stored low byte first: 320 is 0x140, so the bytes are 0x40 and 0x01, and 64 +
    // 256 gives 320 again.
    EXPECT_EQ(bytes[344] | bytes[345] << 8, 320);

    // A file of 100 bytes is ignored: the record as constructed, no preview size.
    bytes.resize(100);
    // The temporary stream is closed at the end of this statement, so the shortened file is
    // complete before the next start reads it.
    std::ofstream(prev, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), 100);
    CFrelApp next;
    CWidgetWindows nextWindows(next);
    CProjectServicesScope nextScope(servicesFor(nextWindows));
    next.SetWindows(&nextWindows);
    ASSERT_TRUE(next.InitInstance());
    const PreviewSettings s = nextWindows.GetPreviewSettings();
    // A file of the wrong size isn't treated like a missing one: the size is zero here, not 160 x
    // 120. The quality below shows that the record keeps its constructed values.
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.rate, 0);
    EXPECT_EQ(s.compression.dwQuality, 7500u);
    next.GetDocManager().CloseAllDocuments();
}

TEST_F(Editor, ChildFramesSaveTheirPlacementAndAreMovedOntoTheScreen)
{
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(Run(ID_FILE_NEW));
    CDocument* doc = Frame().GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Frame().FramesOf(doc).size(), 2u);
    CConFrame* construction = nullptr;
    for (CDocFrame* f : Frame().FramesOf(doc)) {
        if (auto* c = dynamic_cast<CConFrame*>(f)) construction = c;
    }
    ASSERT_NE(construction, nullptr);
    // Stored X = -20 with WIDTH 400: at 0 with width 420.
    construction->MoveClamped(-20, 10, 400, 300);
    EXPECT_EQ(construction->geometry(), QRect(0, 10, 420, 300));
    // This placement fits on the screen unchanged, and it is the one the profile must hold after
    // the exit.
    construction->MoveClamped(30, 40, 500, 200);

    // Save As gives a new name; the suffix is there once.
    chooser.Answer(ProjectPath("placed.frp"));
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    Frame().UpdateCommands();
    EXPECT_TRUE(construction->windowTitle().startsWith("placed.frp (Construction)"));
    // A count of one shows that the suffix isn't added again when the title is renewed under the
    // new name.
    EXPECT_EQ(construction->windowTitle().count(" (Construction)"), 1);

    ASSERT_TRUE(Frame().close());
    app.ExitInstance();
    CProfile& profile = app.GetProfile();
    // The default of -9 matches no expected value, so a missing key can't pass.
    for (auto [key, value] : {std::pair{"X", 30}, {"Y", 40}, {"WIDTH", 500}, {"HEIGHT", 200}, {"VISIBLE", 1}})
        EXPECT_EQ(profile.GetProfileInt("CONSTRUCTION", key, -9), value) << key;
    EXPECT_EQ(profile.GetProfileInt("PROJECT", "VISIBLE", -9), 1);
}

namespace {
// Counts the files renamed into place in a folder, by name.
class CRenameWatch {
public:
    // The descriptor is non-blocking, so reading stops when no event is left instead of waiting
    // for one. A file written in place raises no such event and isn't counted.
    explicit CRenameWatch(const CString& folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO);
    }
    ~CRenameWatch() { close(m_fd); }
    // Reading takes the events out of the queue, so a second call reports just what was renamed
    // since the first.
    std::map<CString, int> Count()
    {
        // The bytes are read through inotify_event pointers, so the buffer needs that type's
        // alignment.
        alignas(inotify_event) char buffer[16384];
        std::map<CString, int> counts;
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                // An event without a name has length zero and is passed over.
                if (e->len) ++counts[e->name];
                // Records vary in size: the fixed header is followed by len bytes for the name and
                // its padding.
                p += sizeof(inotify_event) + e->len;
            }
        return counts;
    }

private:
    int m_fd;
};

// With no slash, rfind gives npos, and adding 1 wraps to 0, so the whole text is returned.
CString Name(const CString& path) { return path.substr(path.rfind('/') + 1); }
}

TEST_F(Editor, ExitWritesEachFileOnceAndAFailedStartWritesNothing)
{
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(Run(ID_FILE_NEW));
    Frame().GetActiveDocument()->SetModifiedFlag(TRUE);
    // Created after the start and after New, so files put in place by those steps aren't counted.
    CRenameWatch watch(GetDataFolder());
    // No closes the modified project without saving it, so no chooser answer is needed.
    prompter.Answer(IDNO);
    ASSERT_TRUE(Frame().close());
    app.ExitInstance();
    // Not const, because looking up a name that is absent inserts it with a count of 0, which then
    // fails the check for 1.
    std::map<CString, int> written = watch.Count();
    const CString ini = Name(app.m_strProfileName), dat = Name(app.m_strDataFile);
    EXPECT_EQ(written[ini], 1);
    EXPECT_EQ(written[dat], 1);

    // A start whose file to open is missing ends and leaves every file as it was.
    const std::vector<BYTE> iniBytes = FileBytes(app.m_strProfileName), datBytes = FileBytes(app.m_strDataFile),
                            prevBytes = FileBytes(GetDataFolder() + "prev.dat");
    // Two unreadable files would compare as equal, so the contents must be there before they can
    // serve as a reference.
    ASSERT_FALSE(iniBytes.empty());
    {
        // The block destroys the failed application before the comparison, so anything written
        // during its destruction would show up as well.
        CFrelApp failing;
        CWidgetWindows failingWindows(failing);
        ProjectServices services = GetProjectServices();
        services.mainFrame = &failingWindows;
        CProjectServicesScope failingScope(services);
        failing.SetWindows(&failingWindows);
        // The file named here doesn't exist, which makes InitInstance return false.
        failing.SetCommandLine({"-x", ProjectPath("missing.frp")});
        EXPECT_FALSE(failing.InitInstance());
    }
    // The earlier Count emptied the queue, so a rename seen now could come only from the failed
    // start.
    EXPECT_TRUE(watch.Count().empty());
    // Comparing bytes also catches a file rewritten in place, which the watch for renames can't
    // see.
    EXPECT_EQ(FileBytes(app.m_strProfileName), iniBytes);
    EXPECT_EQ(FileBytes(app.m_strDataFile), datBytes);
    EXPECT_EQ(FileBytes(GetDataFolder() + "prev.dat"), prevBytes);
}
