/*
 * Runs the main window: it builds the menus, toolbars, floating windows and timers, and passes
 * commands on. A command arrives as an id in RouteCommand, which offers it in turn to the active
 * document, this window's own table, the document manager and the application. RouteUpdate asks
 * the same chain for enabled and checked states, on a repeating timer and before a menu opens.
 * Document frames are not listed in a member; FramesOf searches the MDI area each time. While
 * IsProcessing is true, commands, updates and closing the main window are refused.
 */
#include "ui/frames/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <QFileInfo>
#include <QProcess>

#include "app/FrelApp.h"
#include "app/HelpPages.h"
#include "app/InterfaceColors.h"
#include "platform/framework/DocManager.h"
#include "project/FrelDoc.h"
#include "res/Strings.h"
#include "ui/frames/MiniFrameWndPos.h"
#include "ui/widgets/FrameToolBar.h"
#include "platform/framework/Exception.h"
#include "platform/framework/MessageBox.h"
#include "res/menus/Menus.h"
#include "ui/commands/ActionRegistry.h"
#include "ui/frames/AutoSaveTimer.h"
#include "ui/frames/DocFrame.h"
#include "ui/resources/ProgramIcon.h"
#include "ui/resources/ReBarBitmap.h"
#include "ui/resources/ToolBarBitmap.h"
#include "ui/widgets/SplashWnd.h"
#include "res/toolbars/ToolBars.h"
#include <QMdiSubWindow>

namespace {
// The update pass runs when the program is idle, as often as this.
constexpr int kIdleUpdateMs = 250;
constexpr UINT kWindowCascade = 57650;
constexpr UINT kWindowTileHorz = 57651;
constexpr UINT kWindowArrange = 57649;
constexpr UINT kCmdAbout = 57664;

// A COLORREF holds red in its lowest byte, then green, then blue: 0x00FF8000 gives red 0, green
// 128, blue 255.
QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
constexpr UINT kCmdHelp = 57670;
constexpr UINT kMainFrameResource = 113;

// Qt does not catch: a failing command is reported and the program goes on.
template <typename F>
bool Guarded(F&& f)
{
    // A call that throws ends in true, so a command that failed and was reported counts as
    // handled.
    try {
        return f();
    } catch (CException* e) {
        AfxMessageBox(e->GetErrorMessage());
        e->Delete();
    } catch (const std::exception& e) {
        AfxMessageBox(e.what());
    }
    return true;
}
}

CMainFrame::CMainFrame(CFrelApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_documents(app.GetDocManager()), m_pActions(new CActionRegistry(this)),
      m_pMdiArea(new QMdiArea(this)), m_pIdleTimer(new QTimer(this))
{
    setObjectName("CMainFrame");
    setWindowTitle("Frel30");
    setMinimumSize(600, 400);
    m_pMdiArea->setObjectName("59648");
    m_pMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_pMdiArea);
    // The client area shows interface colour 2, the main window's background.
    m_pMdiArea->setBackground(ToQColor(GetInterfaceColor(2)));
    setWindowIcon(ProgramIcon());
    statusBar()->setObjectName("59393");
    statusBar()->showMessage("Ready");

    // The routers are set before BuildMenus and CreateToolBars ask the registry for their actions.
    m_pActions->SetRouters([this](UINT id) { return RouteCommand(id); }, [this](CCmdUI& ui) { return RouteUpdate(ui); });
    // Exit goes through close, so closeEvent can still refuse it.
    m_commands.AddCommand(ID_APP_EXIT, [this] { close(); });
    m_commands.AddCommand(kWindowCascade, [this] { m_pMdiArea->cascadeSubWindows(); });
    m_commands.AddCommand(kWindowTileHorz, [this] { m_pMdiArea->tileSubWindows(); });
    m_commands.AddCommand(kWindowArrange, [this] { m_pMdiArea->tileSubWindows(); });
    BuildMenus();

    // Read before CreateToolBars, which ends by showing the toolbar in use.
    m_bTextLabels = m_app.GetProfile().GetProfileInt("TOOLBAR", "COOL", 1) != 0;
    CreateToolBars();

    // The auto-save timer calls this at each tick and gets the construction documents first, then
    // the project documents. The cast relies on both templates holding only CFrelDoc objects.
    m_pAutoSave = new CAutoSaveTimer(m_app.GetProfile(), [this] {
        std::vector<CFrelDoc*> docs;
        for (CDocTemplate* tmpl : {m_app.m_pConstructionTemplate, m_app.m_pProjectTemplate})
            if (tmpl)
                for (const auto& doc : tmpl->GetDocuments()) docs.push_back(static_cast<CFrelDoc*>(doc.get()));
        return docs;
    }, this);

    // The three windows must exist before AddFrameCommands, because AddToggle copies their
    // pointers into the commands.
    m_pPreview = CreateFloatingWindow("PREVIEW_WND", 8, 100, 100);
    m_pPalette = CreateFloatingWindow("TRANSITION_WND", 9, 300, 200);
    m_pNavigator = CreateFloatingWindow("NAVIGATOR_WND", 94, 250, 100);
    AddFrameCommands();
    AddDialogCommands();

    connect(m_pIdleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
    m_pIdleTimer->start(kIdleUpdateMs);
    // The first pass runs at once, so the states do not wait for the first timeout.
    UpdateCommands();
}

CMiniFrameWndPos* CMainFrame::CreateFloatingWindow(const char* section, UINT titleId, int width, int height)
{
    auto* window = new CMiniFrameWndPos(section, QString::fromStdString(LoadString(titleId)), this,
                                        m_pMdiArea->viewport());
    // The default size goes in first, so that a restored placement can replace it.
    window->resize(width, height);
    window->RestorePlacement(m_app.GetProfile());
    return window;
}

void CMainFrame::AddToggle(UINT id, CMiniFrameWndPos* window)
{
    // The check mark is taken from the window's real visibility, not from a flag of its own, so it
    // stays right when the window is shown or hidden some other way. The window must outlive the
    // command table, which keeps its pointer.
    m_commands.AddCommand(id, [window] { window->setVisible(!window->isVisible()); },
                          [window](CCmdUI& ui) {
                              ui.Enable();
                              ui.SetCheck(window->isVisible() ? 1 : 0);
                          });
}

void CMainFrame::AddFrameCommands()
{
    // New, then "Refresh scroll" for the new project's windows.
    m_commands.AddCommand(ID_FILE_NEW, [this] {
        // The second command takes the full route, starting with the document that is active by
        // then, and is skipped when no new document was made.
        if (m_documents.OnFileNew()) RouteCommand(32915);
    });
    AddToggle(32830, m_pPreview);
    AddToggle(32831, m_pPalette);
    AddToggle(32871, m_pNavigator);
    m_commands.AddCommand(32913, [this] {
        m_bTextLabels = !m_bTextLabels;
        ShowToolBarInUse();
    }, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_bTextLabels ? 1 : 0);
    });
    m_commands.AddCommand(32914, [this] {
        m_bToolBarShown = !m_bToolBarShown;
        ShowToolBarInUse();
    }, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_bToolBarShown ? 1 : 0);
    });
    // About: the splash picture until the next key or mouse press.
    m_commands.AddCommand(kCmdAbout, [this] {
        CSplashWnd::SetEnabled(true);
        CSplashWnd::ShowSplash(this, false);
    });
    // The command does nothing, and its update handler keeps it disabled.
    m_commands.AddCommand(kCmdTextLabel, [] {}, [](CCmdUI& ui) { ui.Enable(FALSE); });
    m_commands.AddCommand(32930, [this] { m_app.m_bAutoPlay = m_app.m_bAutoPlay ? FALSE : TRUE; }, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_app.m_bAutoPlay ? 1 : 0);
    });
    // The folder and the name are joined as they stand, so the folder must end with its separator.
    // The path is fixed here, but the update handler looks for the file each time, so the command
    // follows the file's presence.
    const QString capture = QString::fromStdString(m_app.m_strProgramFolder + "Capture");
    m_commands.AddCommand(32843, [capture] { QProcess::startDetached(capture, {}); },
                          [capture](CCmdUI& ui) { ui.Enable(QFileInfo(capture).isExecutable()); });
    // Ruler unit commands from the list go to the active project.

    // Help and F1: the topic of the active window.
    m_commands.AddCommand(kCmdHelp, [this] { m_app.WinHelp(GetHelpTopic(), HELP_CONTEXT); });
    QAction* help = m_pActions->Action(kCmdHelp, "&Help");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // With this context F1 works from any of the program's windows, not just while the main window
    // has the focus.
    help->setShortcutContext(Qt::ApplicationShortcut);
    addAction(help);
}

DWORD CMainFrame::GetHelpTopic() const
{
    CDocFrame* frame = GetActiveFrame();
    // The topic is the base plus the window's resource id: 113 with no document frame, 119 for a
    // construction window, 127 for a project window.
    const UINT resource = !frame ? kMainFrameResource
                          : frame->GetKind() == CDocFrame::Kind::Construction ? 119u
                                                                              : 127u;
    return HID_BASE_RESOURCE + resource;
}

void CMainFrame::UpdateCommands()
{
    m_pActions->UpdateAll();
    // The cast gives null both when no document is active and when it is of another type; the
    // toolbars then get false and -1 as the unit.
    auto* doc = dynamic_cast<CFrelDoc*>(GetActiveDocument());
    for (CFrameToolBar* bar : m_pToolBars) bar->UpdateRulerUnits(doc != nullptr, doc ? doc->GetRulerUnit() : -1);
}

void CMainFrame::CreateToolBars()
{
    const QImage background = MapReBarBitmap(GetInterfaceColor(9), GetInterfaceColor(12));
    // Both forms, so the pictures stay sharp on a screen of either ratio.
    auto pictures = [](bool hot, int scale) {
        return SplitImageStrip(DrawToolBarBitmap(hot, scale), kToolBarImageWidth, kToolBarMaskColor, scale);
    };
    const std::vector<QPixmap> normal = pictures(false, 1), hot = pictures(true, 1);
    const std::vector<QPixmap> normal2x = pictures(false, 2), hot2x = pictures(true, 2);
    // Toolbar 0 shows pictures only, toolbar 1 pictures with text labels; both carry
    // the same buttons, and one of them is in the band.
    for (int i = 0; i < 2; ++i) {
        // The index doubles as the switch for text: 0 makes the narrower bar with icons only, 1
        // the wider one with labels.
        auto* bar = new CFrameToolBar(this);
        bar->setObjectName(QString("113.%1").arg(i));
        bar->LoadToolBar(kMainToolBar, [this](UINT id) { return m_pActions->Action(id); });
        bar->setToolButtonStyle(i ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        bar->SetButtonWidth(i ? 50 : 36, kFrameButtonMinWidth, kFrameButtonMinHeight);
        bar->SetImages(normal, hot, normal2x, hot2x);
        if (i) bar->SetTextLabels();
        bar->AddRulerUnitsList(TRUE);
        bar->FillRulerUnitsList();
        bar->SetBackground(background);
        bar->SetCommandSender([this](UINT id) { RouteCommand(id); });
        addToolBar(bar);
        m_pToolBars[i] = bar;
    }
    ShowToolBarInUse();
}

void CMainFrame::ShowToolBarInUse()
{
    // The other bar is hidden before this one is shown, so the two are not visible together. With
    // m_bToolBarShown false, both end up hidden.
    CFrameToolBar* inUse = GetToolBar();
    for (CFrameToolBar* bar : m_pToolBars)
        if (bar != inUse) bar->hide();
    inUse->setVisible(m_bToolBarShown);
}

void CMainFrame::ApplyInterfaceColors()
{
    // The bitmap is mapped again from the current colours; the toolbars hold the picture made from
    // the earlier ones.
    const QImage background = MapReBarBitmap(GetInterfaceColor(9), GetInterfaceColor(12));
    for (CFrameToolBar* bar : m_pToolBars) bar->SetBackground(background);
    m_pMdiArea->setBackground(ToQColor(GetInterfaceColor(2)));
    for (CMiniFrameWndPos* window : {m_pNavigator, m_pPreview, m_pPalette})
        if (window) window->update();
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        sub->update();
        // A detached frame has no document and only repaints itself. A document with two frames is
        // notified once for each.
        if (auto* frame = qobject_cast<CDocFrame*>(sub); frame && frame->GetDocument())
            frame->GetDocument()->UpdateAllViews(nullptr, 0);
    }
}

void CMainFrame::RestoreFloatingWindows()
{
    CProfile& profile = m_app.GetProfile();
    for (CMiniFrameWndPos* window : {m_pPalette, m_pPreview, m_pNavigator}) {
        // A missing key counts as 1, so at first the windows float and are visible. The popup
        // state is set before the visibility, so a window does not appear in the wrong form.
        if (profile.GetProfileInt(window->GetSection(), "POPUP", 1) == 0) window->SetPopup(false);
        window->setVisible(profile.GetProfileInt(window->GetSection(), "VISIBLE", 1) > 0);
    }
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenus()
{
    CMenu menu;
    LoadMenu(kMainMenu, menu);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        QMenu* popup = menuBar()->addMenu(QString::fromStdString(text));
        if (CMenu* sub = menu.GetSubMenu(i)) FillMenu(popup, *sub);
        // The File menu is recognised by its position, the Window menu below by its text; changing
        // either in the menu resource moves or drops the entries added here.
        if (i == 0) {
            m_pFileMenu = popup;
            AddFileCommands(popup);
        }
        if (text == "&Window") {
            popup->addSeparator();
            popup->addAction(m_pActions->Action(kWindowCascade, "&Cascade"));
            popup->addAction(m_pActions->Action(kWindowTileHorz, "&Tile"));
            QAction* listStart = popup->addSeparator();
            connect(popup, &QMenu::aboutToShow, this, [this, popup, listStart] {
                // The window list follows the separator and is rebuilt each time.
                const QList<QAction*> actions = popup->actions();
                // Everything after the separator came from the last opening. The loop runs over a
                // copy of the action list, so removing entries does not shift the indexes, and
                // deleting each action also drops its connection.
                for (qsizetype k = actions.indexOf(listStart) + 1; k < actions.size(); ++k) {
                    popup->removeAction(actions[k]);
                    delete actions[k];
                }
                FillWindowList(popup);
            });
        }
    }
}

void CMainFrame::FillMenu(QMenu* menu, const CMenu& source)
{
    // States are refreshed as the menu opens instead of waiting for the next timer pass. Submenus
    // get the same connection through the recursion.
    connect(menu, &QMenu::aboutToShow, m_pActions, &CActionRegistry::UpdateAll);
    for (int i = 0; i < source.GetMenuItemCount(); ++i) {
        CString text;
        source.GetMenuString(UINT(i), text, MF_BYPOSITION);
        // Submenus are dealt with before the id is read, since a popup entry has no command id of
        // its own.
        if (CMenu* sub = source.GetSubMenu(i)) {
            FillMenu(menu->addMenu(QString::fromStdString(text)), *sub);
            continue;
        }
        const UINT id = source.GetMenuItemID(i);
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(m_pActions->Action(id, text));
    }
}

void CMainFrame::AddFileCommands(QMenu* file)
{
    // After New, Open and Recover, as the framework's File popup has them.
    QAction* before = file->actions().size() > 3 ? file->actions()[3] : nullptr;
    // Each action goes in front of the same entry, so they end up in the order Close, Save, Save
    // As. With three entries or fewer, before is null and insertAction appends.
    file->insertAction(before, m_pActions->Action(ID_FILE_CLOSE, "&Close"));
    file->insertAction(before, m_pActions->Action(ID_FILE_SAVE, "&Save"));
    file->insertAction(before, m_pActions->Action(ID_FILE_SAVE_AS, "Save &As..."));
    m_pRecentSeparator = file->addSeparator();
    // One action is made for each slot, with consecutive ids. FillRecentFiles later only changes
    // their text and visibility.
    for (int i = 0; i < kRecentFileCount; ++i) file->addAction(m_pActions->Action(ID_FILE_MRU_FILE1 + i, "Recent File"));
    file->addSeparator();
    file->addAction(m_pActions->Action(ID_APP_EXIT, "E&xit"));
    connect(file, &QMenu::aboutToShow, this, [this] { FillRecentFiles(); });
    // Fills the slots now as well, so unused ones are hidden before the menu first opens.
    FillRecentFiles();
}

void CMainFrame::FillRecentFiles()
{
    const auto& files = m_documents.m_recentFiles.GetFiles();
    for (int i = 0; i < kRecentFileCount; ++i) {
        // Find relies on AddFileCommands having created the actions for these ids.
        QAction* action = m_pActions->Find(ID_FILE_MRU_FILE1 + i);
        const bool present = size_t(i) < files.size();
        action->setVisible(present);
        // The first slot reads "&1" and the path, which makes the digit its access key.
        if (present) action->setText(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(files[size_t(i)])));
    }
}

void CMainFrame::FillWindowList(QMenu* window)
{
    int n = 0;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        // Hidden windows are skipped before counting, so the numbers run without gaps.
        if (!sub->isVisible()) continue;
        ++n;
        QAction* item = window->addAction(QString("&%1 %2").arg(n).arg(sub->windowTitle()));
        item->setCheckable(true);
        item->setChecked(sub == m_pMdiArea->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, sub] { m_pMdiArea->setActiveSubWindow(sub); });
    }
}

CDocFrame* CMainFrame::GetActiveFrame() const
{
    // The current subwindow remains known when another window takes the focus, unlike the active
    // one, so commands still reach the document while a floating window is in use. The cast gives
    // null for no window or another kind.
    QMdiSubWindow* sub = m_pMdiArea->currentSubWindow();
    return qobject_cast<CDocFrame*>(sub);
}

CDocument* CMainFrame::GetActiveDocument() const
{
    CDocFrame* frame = GetActiveFrame();
    return frame ? frame->GetDocument() : nullptr;
}

std::vector<CDocFrame*> CMainFrame::FramesOf(const CDocument* doc) const
{
    std::vector<CDocFrame*> frames;
    // Detached frames have a null document, so they do not match a real one. The result is a
    // separate list, which lets callers close frames while going through it.
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
        if (auto* frame = qobject_cast<CDocFrame*>(sub); frame && frame->GetDocument() == doc) frames.push_back(frame);
    return frames;
}

void CMainFrame::AddFrame(CDocFrame* frame)
{
    m_pMdiArea->addSubWindow(frame);
    connect(frame, &CDocFrame::closeRequested, this, &CMainFrame::OnFrameCloseRequested);
    frame->show();
}

void CMainFrame::CloseFramesOf(const CDocument* doc)
{
    for (CDocFrame* frame : FramesOf(doc)) {
        // Without the detach, closeEvent would refuse the close and only signal closeRequested
        // again.
        frame->DetachDocument();
        frame->close();
    }
}

void CMainFrame::OnFrameCloseRequested(CDocFrame* frame)
{
    CDocument* doc = frame->GetDocument();
    // With two windows on the document, only this one goes and the document stays open without a
    // save prompt. The last window closes the document instead, unless processing is under way or
    // SaveModified returns false.
    if (FramesOf(doc).size() > 1) {
        frame->DetachDocument();
        frame->close();
        return;
    }
    if (IsProcessing() || !m_documents.SaveModified(*doc)) return;
    m_documents.CloseDocument(*doc);
}

bool CMainFrame::RouteCommand(UINT id)
{
    // While processing, the processing dialog alone takes commands.
    if (IsProcessing()) return false;
    return Guarded([&] {
        // The first handler to return true ends the search, so the active document can take over a
        // command the later ones also know.
        if (CDocument* doc = GetActiveDocument())
            if (doc->OnCommand(id)) return true;
        if (m_commands.OnCommand(id)) return true;
        if (m_documents.OnCommand(id)) return true;
        return m_app.GetCommands().OnCommand(id) != FALSE;
    });
}

bool CMainFrame::RouteUpdate(CCmdUI& ui)
{
    if (IsProcessing()) return false;
    bool handled = false;
    // The result of Guarded is ignored because it is true after an exception; handled then stays
    // false. The titles are refreshed only for the ID_FILE_SAVE update, not for every command id.
    Guarded([&] {
        if (CDocument* doc = GetActiveDocument())
            if (doc->OnUpdateCommand(ui)) return handled = true;
        if (m_commands.OnUpdateCommand(ui)) return handled = true;
        if (m_documents.OnUpdateCommand(ui)) return handled = true;
        return handled = m_app.GetCommands().OnUpdateCommand(ui) != FALSE;
    });
    // Titles follow names and the modified flag.
    if (CDocFrame* frame = GetActiveFrame(); frame && ui.m_nID == ID_FILE_SAVE)
        for (CDocFrame* shown : FramesOf(frame->GetDocument())) shown->UpdateTitle();
    return handled;
}

// Either flag is enough: the window's own or the application's.
bool CMainFrame::IsProcessing() const { return m_bProcessing || m_app.m_bProcessing; }

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (IsProcessing()) {
        event->ignore();
        return;
    }
    // From here on the settings collect; exit writes the file once.
    m_app.BeginShutdown();
    CProfile& profile = m_app.GetProfile();
    // Positions are stored before the save prompts, so they are also written to the profile when
    // the user then cancels the exit.
    for (CMiniFrameWndPos* window : {m_pNavigator, m_pPalette, m_pPreview}) window->SavePosition(profile);
    // A false result calls the exit off: the shutdown state is taken back and the timers, not yet
    // stopped, keep running.
    if (!m_documents.SaveAllModified()) {
        m_app.CancelShutdown();
        event->ignore();
        return;
    }
    // Both timers stop before the documents close, so no update pass or auto-save starts on
    // documents that are going away.
    m_pIdleTimer->stop();
    m_pAutoSave->Stop();
    m_documents.CloseAllDocuments();
    profile.WriteProfileInt("TOOLBAR", "COOL", m_bTextLabels ? 1 : 0);
    event->accept();
}
