/*
 * Offers the auto-save files found by ListAutoSaveFiles and appends the chosen ones to a vector
 * owned by the caller. Fill builds the list rows together with m_titles and m_paths, and a row
 * number serves as the index into both, so the three must always change together. DoModal fills
 * first and shows the dialog only if something was found. OnOK hands over the selected files,
 * while OnDelete removes them and fills again.
 */
#include "ui/dialogs/RecoverDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <ctime>

#include "app/FrelApp.h"
#include "platform/framework/MessageBox.h"
#include "project/AutoSaveFiles.h"
#include "res/Strings.h"

namespace {
// Text shown in place of an empty project path.
constexpr UINT kIdsNone = 51;
// Format of a list row, filled with title, saved time and path in that order.
constexpr UINT kIdsEntry = 106;
constexpr UINT kIdsDeleteQuestion = 116;

CString SavedTime(int64_t seconds)
{
    // The time is given in local time on a 12-hour clock: 0 seconds in a UTC zone reads 01/01/70
    // 12:00 AM.
    const std::time_t t = std::time_t(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%m/%d/%y %I:%M %p", &local);
    return text;
}
}

// m_chosen is a reference, so the caller's vector must outlive the dialog.
CRecoverDlg::CRecoverDlg(std::vector<CString>& chosen, QWidget* parent) : CHelpDialog(IDD, parent), m_chosen(chosen)
{
    setWindowTitle("Recover projects");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Previous session of Frel was abnormally terminated.\n"
                                 "Please select unsaved projects to &restore.",
                                 this));
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QString::number(IDC_LIST));
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setMinimumSize(420, 160);
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    m_pDelete = new QPushButton("&Delete", this);
    m_pDelete->setObjectName(QString::number(IDC_DELETE));
    m_pOk = new QPushButton("OK", this);
    m_pOk->setObjectName(QString::number(IDOK));
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(QString::number(IDCANCEL));
    auto* help = new QPushButton("&Help", this);
    help->setObjectName(QString::number(ID_HELP));
    buttons->addWidget(m_pDelete);
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    // OK and Delete follow the selection through this signal; Fill's callers also run
    // UpdateButtons directly, so the buttons are right without relying on a signal from the
    // refill.
    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void CRecoverDlg::Fill()
{
    // Everything is emptied first, so repeated calls rebuild the rows instead of appending
    // duplicates.
    m_pList->clear();
    m_titles.clear();
    m_paths.clear();
    const CFrelApp* app = GetFrelApp();
    for (const AutoSaveFileInfo& info : ListAutoSaveFiles()) {
        // A file the application reports as in use is not offered. Skipping happens before any of
        // the three containers grows, which keeps their indexes equal. Without an application
        // object no file is skipped.
        if (app && app->IsAutoSaveFileInUse(info.file)) continue;
        const CString path = info.path.empty() ? LoadString(kIdsNone) : info.path;
        // The arguments go in as C strings; the temporaries behind them live until the whole
        // statement ends.
        const CString entry = FormatString(LoadString(kIdsEntry).c_str(), info.title.c_str(), SavedTime(info.time).c_str(),
                                           path.c_str());
        m_pList->addItem(QString::fromStdString(entry));
        m_titles.push_back(info.title);
        // The path kept is that of the auto-save file, to be restored or deleted, not the project
        // path shown in the row.
        m_paths.push_back(info.file);
    }
}

void CRecoverDlg::UpdateButtons()
{
    const bool any = !m_pList->selectedItems().isEmpty();
    m_pOk->setEnabled(any);
    m_pDelete->setEnabled(any);
}

BOOL CRecoverDlg::OnInitDialog()
{
    Fill();
    UpdateButtons();
    return m_paths.empty() ? FALSE : TRUE;
}

int CRecoverDlg::DoModal()
{
    // Nothing to offer: Cancel without showing the dialog.
    if (!OnInitDialog()) return IDCANCEL;
    return CHelpDialog::DoModal();
}

void CRecoverDlg::OnOK()
{
    // A double click arrives here without passing the OK button, so its disabled state does not
    // protect against an empty selection. Entries are appended to m_chosen, and whatever the
    // caller had in it stays.
    if (m_pList->selectedItems().isEmpty()) return;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected()) m_chosen.push_back(m_paths[size_t(i)]);
    EndDialog(IDOK);
}

void CRecoverDlg::OnDelete()
{
    // One question covers the whole selection; any answer but Yes leaves files and list untouched.
    if (AfxMessageBox(LoadString(kIdsDeleteQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected()) DeleteAutoSaveFile(m_paths[size_t(i)]);
    // Refilling waits until the loop is over, since the loop needs rows and m_paths to match. The
    // new list shows what is found on disk now, and if nothing is left the dialog stays open with
    // OK and Delete disabled.
    Fill();
    UpdateButtons();
}
