/*
 * Runs a modeless progress window for a long operation that shares the user-interface thread.
 * Create raises the running flags, disables the main window's contents and shows the dialog; the
 * operation then reports through SetText and SetPos and calls PumpMessages regularly. Cancel
 * lowers the flags through Stop, the next PumpMessages reports it, and the operation finishes with
 * Destroy, which hides the window.
 */
#include "ui/dialogs/ProcessingDlg.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "platform/win/MessagePump.h"

CProcessingDlg::CProcessingDlg(BOOL* processingFlag) : CHelpDialog(IDD, nullptr), m_pProcessing(processingFlag)
{
    setWindowTitle(QStringLiteral("Processing..."));
    setModal(false);
    SetDialogSize(186, 62);
    m_pStatus = AddLabel("", 5, 5, 175, 18, nullptr, IDC_STATUS);
    m_pStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pProgress = Place(new QProgressBar(this), IDC_PROGRESS, 5, 25, 175, 11);
    m_pProgress->setTextVisible(false);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel", 68, 42, 50, 14, true);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

QMainWindow* CProcessingDlg::MainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w)) return main;
    return nullptr;
}

void CProcessingDlg::EnableAll(BOOL enable, QWidget* except)
{
    QMainWindow* main = MainWindow();
    if (!main) return;
    // The main window's own contents; windows it owns (floating tool windows, this
    // dialog) are not its contents and keep their state.
    for (QObject* child : main->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows are skipped, and so is the menu bar, whose entries are switched one by one
        // below.
        if (!w || w->isWindow() || w == main->menuBar()) continue;
        w->setEnabled(enable != FALSE);
    }
    if (QMenuBar* bar = main->menuBar())
        for (QAction* item : bar->actions()) item->setEnabled(enable != FALSE);
    // Done last, so the excepted widget ends up enabled whatever the loops above did.
    if (except) except->setEnabled(true);
}

void CProcessingDlg::Create()
{
    // Status and progress are reset on each call because Destroy only hides the dialog, and the
    // same object can be shown again.
    m_strStatus.clear();
    m_pStatus->clear();
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_bRunning = TRUE;
    if (m_pProcessing) *m_pProcessing = TRUE;
    EnableAll(FALSE, this);
    const QWidget* over = MainWindow();
    // An absent or hidden main window gives an invalid rectangle, which selects the primary screen
    // instead.
    QRect area = over && over->isVisible() ? over->geometry() : QRect();
    if (!area.isValid() && QGuiApplication::primaryScreen()) area = QGuiApplication::primaryScreen()->availableGeometry();
    // Aligns the two centres: an 800 by 600 area at 0,0 has its centre at 399,299, a 300 by 100
    // dialog at 149,49, so the dialog moves to 250,250.
    if (area.isValid()) move(area.center() - rect().center());
    show();
}

void CProcessingDlg::Stop()
{
    m_bRunning = FALSE;
    if (m_pProcessing) *m_pProcessing = FALSE;
    EnableAll(TRUE, this);
}

void CProcessingDlg::Destroy()
{
    // After Cancel the running flag is already down but the window is still visible, so both are
    // tested. A call when neither holds does nothing and leaves the main window's state alone.
    if (!isVisible() && !m_bRunning) return;
    Stop();
    hide();
}

void CProcessingDlg::OnCancel()
{
    // The window stays until the operation notices and ends.
    if (m_bRunning) Stop();
}

void CProcessingDlg::SetRange(int low, int high) { m_pProgress->setRange(low, high); }

void CProcessingDlg::SetStep(int) {}

void CProcessingDlg::SetPos(int pos) { m_pProgress->setValue(pos); }

void CProcessingDlg::SetText(const CString& text)
{
    // The status is stored unchanged; only the displayed copy has its line ends converted.
    m_strStatus = text;
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pStatus->setText(shown);
}

BOOL CProcessingDlg::PumpMessages()
{
    // Pumping comes before the test, so a Cancel click handled in this very call is reported at
    // once. The result is TRUE when the operation should stop and FALSE while it may go on.
    PumpWaitingMessages();
    return m_bRunning ? FALSE : TRUE;
}
