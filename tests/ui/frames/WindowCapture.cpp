// Starts the editor as the program does, opens a new project, and writes what the
// screen shows (<prefix>.png) and where the main window's parts lie in logical
// screen coordinates (<prefix>.txt), for the whole-window checks.
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include "app/FrelApp.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/win/Folders.h"
#include "project/services/ProjectServices.h"
#include "ui/app/WidgetWindows.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/frames/DocFrame.h"
#include "ui/frames/MainFrame.h"
#include "ui/frames/MiniFrameWndPos.h"
#include "ui/services/WidgetDialogFactory.h"
#include "support/ScriptedDialogs.h"
#include "ui/widgets/FrameToolBar.h"
#include "ui/widgets/SplashWnd.h"

namespace {
QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

void Line(QTextStream& out, const QString& name, const QRect& r)
{
    out << name << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << '\n';
}
}

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    QApplication qapp(argc, argv);
    CScriptedPrompter prompter;

    // Named as the program, beside it, so the settings are Frel30's and the sound
    // component is found.
    const CString program = GetProgramPath();
    CFrelApp app(program.substr(0, program.rfind('/') + 1) + "Frel30");
    CWidgetWindows windows(app);
    CWidgetDialogFactory dialogs;
    ProjectServices services = GetProjectServices();
    services.mainFrame = &windows;
    services.dialogs = &dialogs;
    CProjectServicesScope scope(services);
    // New asks for the general properties: their defaults are taken.
    CScriptedModalRunner runner;
    runner.SetStandingAnswer(128, CScriptedModalRunner::PressOk);
    app.SetWindows(&windows);
    if (!app.InitInstance()) return 3;
    CMainFrame& frame = *windows.GetMainFrame();
    if (!frame.Actions().Execute(ID_FILE_NEW)) return 4;

    QFile file(prefix + ".txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 5;
    QTextStream out(&file);
    const CSplashWnd* splash = CSplashWnd::Shown();
    out << "dpr " << frame.devicePixelRatioF() << '\n';
    if (splash) out << "splash " << splash->Bitmap().width() << ' ' << splash->Bitmap().height() << '\n';
    if (CSplashWnd* shown = CSplashWnd::Shown()) shown->HideSplashScreen();

    // Let the window system show everything, then look.
    QTimer::singleShot(1500, &qapp, [&] {
        CFrameToolBar* bar = frame.GetToolBar();
        QToolButton* first = bar->ButtonFor(bar->Buttons().front());
        const QPixmap icon = first->icon().pixmap(first->iconSize(), frame.devicePixelRatioF());
        out << "icon " << icon.width() << ' ' << icon.height() << '\n';
        Line(out, "main", frame.frameGeometry());
        Line(out, "menu", Global(frame.menuBar()));
        Line(out, "toolbar", Global(bar));
        Line(out, "button", Global(first));
        // The right end of the last widget on the toolbar: beyond it lies only the band.
        int right = 0;
        for (QWidget* w : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible()) right = std::max(right, Global(w).right() + 1);
        out << "toolbarend " << right << '\n';
        Line(out, "mdi", Global(frame.GetMdiArea()->viewport()));
        Line(out, "status", Global(frame.statusBar()));
        for (QMdiSubWindow* sub : frame.GetMdiArea()->subWindowList())
            if (auto* f = qobject_cast<CDocFrame*>(sub))
                Line(out, QString::fromStdString(f->GetSection()), Global(f));
        for (CMiniFrameWndPos* w : {frame.GetPreviewWnd(), frame.GetPalette(), frame.GetNavigator()})
            if (w->isVisible()) Line(out, QString::fromStdString(w->GetSection()), w->ScreenRect());
        out.flush();
        // The whole screen where there is one to look at; offscreen, the main window.
        QScreen* screen = frame.screen();
        QPixmap shot = QGuiApplication::platformName() == "xcb" ? screen->grabWindow(0) : frame.grab();
        shot.save(prefix + ".png");
        for (CDocument* doc : app.GetDocManager().GetAllDocuments()) doc->SetModifiedFlag(FALSE);
        frame.close();
        qapp.quit();
    });
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
