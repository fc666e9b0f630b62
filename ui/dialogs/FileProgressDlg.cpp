/*
 * Shows the progress of a file read in a small modeless window and records whether the user asked
 * to stop. Create fills the controls, places the window and shows it; SetRange and SetPos then
 * drive the bar, and Destroy only hides the window. A cancel merely sets a flag, which the caller
 * has to poll through Cancelled.
 */
#include "ui/dialogs/FileProgressDlg.h"

#include "ui/dialogs/DialogUnits.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

CFileProgressDlg::CFileProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QString::number(IDD));
    setModal(false);
    const CDialogUnits units(font());
    setFixedSize(units.Size(270, 58));

    m_pFileName = new QLabel(this);
    m_pFileName->setObjectName(QString::number(IDC_FILENAME));
    m_pFileName->setAlignment(Qt::AlignCenter);
    m_pFileName->setGeometry(units.Rect(7, 6, 256, 9));

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QString::number(IDC_PROGRESS));
    m_pProgress->setTextVisible(false);
    m_pProgress->setGeometry(units.Rect(7, 18, 256, 12));

    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_pCancel->setObjectName(QString::number(IDC_CANCEL));
    m_pCancel->setGeometry(units.Rect(110, 37, 50, 14));
    // Goes through the override below, so the button and Esc share one path.
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CFileProgressDlg::OnInitDialog()
{
    m_bCancelled = false;
    m_pFileName->setText(QString::fromStdString(m_strFileName));
    m_pCancel->setEnabled(m_bCancelAllowed != FALSE);
}

void CFileProgressDlg::Create(const CString& name, BOOL cancelAllowed)
{
    m_strFileName = name;
    m_bCancelAllowed = cancelAllowed;
    OnInitDialog();
    const QWidget* over = parentWidget();
    const QRect area = over ? over->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                : QRect());
    // Centred over the parent, or on the primary screen without one. With no screen the rectangle
    // is invalid and the window stays where it is.
    if (area.isValid()) move(area.center() - rect().center());
    show();
}

void CFileProgressDlg::SetRange(int low, int high) { m_pProgress->setRange(low, high); }

void CFileProgressDlg::SetPos(int position) { m_pProgress->setValue(position); }

void CFileProgressDlg::Destroy() { hide(); }

// The base class's reject is not called, since it would hide the window.
void CFileProgressDlg::reject()
{
    // Without permission to cancel, Esc and Cancel change nothing.
    m_bCancelled = m_bCancelAllowed != FALSE;
}

// The factory passes no parent, so these windows are centred on the primary screen. Each call
// builds a new dialog, owned by the pointer it returns.
void InstallFileProgressDlg()
{
    SetFileProgressWindowFactory([]() -> std::unique_ptr<IFileProgressWindow> {
        return std::make_unique<CFileProgressDlg>();
    });
}
