// The editor: the Qt application, the services the program's model asks of its
// windows, then start-up, the event loop and shut-down.
#include <QApplication>
#include <QScreen>

#include "app/DesktopShell.h"
#include "app/FrelApp.h"
#include "platform/framework/MessageBox.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"
#include "ui/app/WidgetWindows.h"
#include "ui/frames/MainFrame.h"
#include "ui/dialogs/HelpDialog.h"
#include "ui/dialogs/ProcessingDlg.h"
#include "ui/resources/ProgramIcon.h"
#include "ui/services/MessageBoxPrompter.h"
#include "ui/services/QtColorChooser.h"
#include "ui/services/QtFileChooser.h"
#include "ui/services/WidgetDialogFactory.h"

int main(int argc, char** argv)
{
    // With a display and no platform chosen, the X11 one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Comes after the platform choice, which the constructor reads from the environment, and
    // before any widget is created.
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Frel30");
    QApplication::setWindowIcon(ProgramIcon());

    CMessageBoxPrompter prompter;
    SetPrompter(&prompter);
    CQtFileChooser chooser;
    SetFileChooser(&chooser);
    CQtColorChooser colorChooser;
    SetColorChooser(&colorChooser);

    if (!QGuiApplication::primaryScreen()) {
        AfxMessageBox(LoadString(24), MB_ICONEXCLAMATION);
        return 1;
    }

    CFrelApp app;
    CWidgetWindows windows(app);
    CWidgetDialogFactory dialogs;
    // Holds the address of the application's flag, so it is declared after the application and
    // destroyed before it.
    CProcessingDlg processing(&app.m_bProcessing);
    CDesktopShell shell;
    // Starts from a copy of the current services, so members not replaced below keep their values.
    ProjectServices services = GetProjectServices();
    services.mainFrame = &windows;
    services.dialogs = &dialogs;
    services.processing = &processing;
    services.shell = &shell;
    CProjectServicesScope scope(services);

    std::vector<CString> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    app.SetCommandLine(args);
    app.SetWindows(&windows);
    // "&Help" and F1 in the dialogs reach the application's help.
    CHelpDialog::SetHelpHandler([&app](DWORD data, UINT command) { app.WinHelp(data, command); });

    int result = 0;
    // ExitInstance runs only after a successful InitInstance; a failed start skips the event loop
    // and returns 1.
    if (app.InitInstance()) {
        result = QApplication::exec();
        const int exitCode = app.ExitInstance();
        // A nonzero code from the event loop wins: 3 from the loop and 5 from ExitInstance return
        // 3, while 0 and 5 return 5.
        if (result == 0) result = exitCode;
    } else {
        result = 1;
    }
    // The registered objects, and the application the help handler refers to, are locals of main,
    // so the registrations are cleared while those still exist.
    SetColorChooser(nullptr);
    CHelpDialog::SetHelpHandler(nullptr);
    SetFileChooser(nullptr);
    SetPrompter(nullptr);
    return result;
}
