/*
 * Checks the progress dialog of a long job, which disables the main window's contents while the
 * job runs and keeps a caller's flag in step. Create sets the flag and disables the contents; the
 * Cancel button, Escape or the close box enables them again but leaves the dialog up, and Destroy
 * hides it. PumpMessages returns true once the run has been cancelled. The last test ties the
 * dialog to the real editor through the application's own flag.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QKeyEvent>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/FrelApp.h"
#include "platform/win/Folders.h"
#include "project/services/ProjectServices.h"
#include "support/QtTestEnvironment.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/dialogs/ProcessingDlg.h"
#include "ui/frames/MainFrame.h"
#include "ui/services/WidgetDialogFactory.h"

namespace {

// The tests don't hand this window to the dialog, which has to find it by itself.
struct MainWindow {
    MainWindow()
    {
        // The main window owns the text edit and is the parent of the tool window, so both raw
        // pointers end with it.
        window.setCentralWidget(central = new QTextEdit);
        window.menuBar()->addMenu("&File");
        window.menuBar()->addMenu("&Edit");
        tool = new QWidget(&window, Qt::Tool);
        window.show();
        tool->show();
    }
    bool MenusEnabled() const
    {
        // One disabled menu is enough for false, so a false result doesn't prove that both are
        // disabled.
        for (QAction* a : window.menuBar()->actions())
            if (!a->isEnabled()) return false;
        return true;
    }
    QMainWindow window;
    QTextEdit* central;
    QWidget* tool;
};

TEST(ProcessingDlg, DisablesTheMainWindowsContentsUntilCancelledWhileItStaysUp)
{
    MainWindow main;
    BOOL processing = FALSE;
    CProcessingDlg dlg(&processing);
    dlg.Create();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(processing, TRUE);
    EXPECT_FALSE(main.central->isEnabled());
    EXPECT_FALSE(main.MenusEnabled());
    // Never the main window itself: its tool windows and this dialog keep working.
    EXPECT_TRUE(main.window.isEnabled());
    EXPECT_TRUE(main.tool->isEnabled());
    EXPECT_FALSE(dlg.PumpMessages());

    dlg.SetRange(0, 100);
    dlg.SetPos(40);
    // The label gets a plain line feed where the text has a carriage return and line feed.
    dlg.SetText("Processed 4, remain 6\r\n00:00:03");
    EXPECT_EQ(dlg.Control<QProgressBar>(CProcessingDlg::IDC_PROGRESS)->value(), 40);
    EXPECT_EQ(dlg.Control<QLabel>(CProcessingDlg::IDC_STATUS)->text(), "Processed 4, remain 6\n00:00:03");

    dlg.Control<QPushButton>(IDCANCEL)->click();
    EXPECT_EQ(processing, FALSE);
    EXPECT_TRUE(main.central->isEnabled());
    EXPECT_TRUE(main.MenusEnabled());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.PumpMessages());
    dlg.Destroy();
    EXPECT_FALSE(dlg.isVisible());
}

TEST(ProcessingDlg, EscapeAndTheCloseBoxStopButOnlyDestroyHides)
{
    MainWindow main;
    // Way 0 sends Escape, way 1 uses the close box; both must end in the same state.
    for (int way = 0; way < 2; ++way) {
        CProcessingDlg dlg;
        dlg.Create();
        if (way == 0) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &esc);
        } else {
            dlg.close();
        }
        EXPECT_TRUE(dlg.PumpMessages()) << way;
        EXPECT_TRUE(dlg.isVisible()) << way;
        EXPECT_TRUE(main.central->isEnabled()) << way;
        // A second run starts afresh.
        dlg.Create();
        // Create was called again without Destroy in between, so it has to clear the cancelled
        // state itself.
        EXPECT_FALSE(dlg.PumpMessages()) << way;
        EXPECT_FALSE(main.central->isEnabled()) << way;
        dlg.Destroy();
        EXPECT_TRUE(main.central->isEnabled()) << way;
    }
}

TEST(ProcessingDlg, WithoutAMainWindowOnlyTheFlagsChange)
{
    // No main window exists here, so Create and OnCancel must manage with nothing to disable or
    // enable.
    BOOL processing = FALSE;
    CProcessingDlg dlg(&processing);
    dlg.Create();
    EXPECT_EQ(processing, TRUE);
    dlg.OnCancel();
    EXPECT_EQ(processing, FALSE);
    dlg.Destroy();
}

TEST(ProcessingDlg, TheEditorRefusesCommandsAndClosingWhileProcessing)
{
    // Leftovers of an earlier run would change how the editor starts.
    std::filesystem::remove_all(GetDataFolder());
    CFrelApp app;
    CWidgetWindows windows(app);
    CWidgetDialogFactory dialogs;
    ProjectServices services = GetProjectServices();
    // The windows and the dialog factory are installed before InitInstance, and the main frame is
    // fetched after it.
    services.mainFrame = &windows;
    services.dialogs = &dialogs;
    CProjectServicesScope scope(services);
    app.SetWindows(&windows);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *windows.GetMainFrame();

    // The dialog writes the application's flag, which is how the frame learns that it must refuse
    // New and closing.
    CProcessingDlg dlg(&app.m_bProcessing);
    dlg.Create();
    EXPECT_FALSE(frame.Actions().Execute(ID_FILE_NEW));
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.isEnabled());
    // Destroy without a cancel must end the processing state too, or the close below would be
    // refused.
    dlg.Destroy();
    EXPECT_TRUE(frame.close());
    app.ExitInstance();
}

}
