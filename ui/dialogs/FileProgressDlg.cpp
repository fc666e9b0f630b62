#include "ui/dialogs/FileProgressDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {
// Dialog units of the standard dialog font, in pixels.
int DluX(int x) { return x * 3 / 2; }
int DluY(int y) { return y * 13 / 8; }

QRect DluRect(int x, int y, int w, int h) { return QRect(DluX(x), DluY(y), DluX(w), DluY(h)); }
}

CFileProgressDlg::CFileProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QString::number(IDD));
    setModal(false);
    setFixedSize(DluX(270), DluY(58));

    m_pFileName = new QLabel(this);
    m_pFileName->setObjectName(QString::number(IDC_FILENAME));
    m_pFileName->setAlignment(Qt::AlignCenter);
    m_pFileName->setGeometry(DluRect(7, 6, 256, 9));

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QString::number(IDC_PROGRESS));
    m_pProgress->setTextVisible(false);
    m_pProgress->setGeometry(DluRect(7, 18, 256, 12));

    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_pCancel->setObjectName(QString::number(IDC_CANCEL));
    m_pCancel->setGeometry(DluRect(110, 37, 50, 14));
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
    if (area.isValid()) move(area.center() - rect().center());
    show();
}

void CFileProgressDlg::SetRange(int low, int high) { m_pProgress->setRange(low, high); }

void CFileProgressDlg::SetPos(int position) { m_pProgress->setValue(position); }

void CFileProgressDlg::Destroy() { hide(); }

void CFileProgressDlg::reject()
{
    // Without permission to cancel, Esc and Cancel change nothing.
    m_bCancelled = m_bCancelAllowed != FALSE;
}

void InstallFileProgressDlg()
{
    SetFileProgressWindowFactory([]() -> std::unique_ptr<IFileProgressWindow> {
        return std::make_unique<CFileProgressDlg>();
    });
}
