#pragma once
// "Recover projects" (dialog 235): the auto-save files left behind by a program that
// ended abnormally; the chosen ones go to the caller's list, "&Delete" removes them.
#include <vector>

#include "platform/framework/String.h"
#include "ui/dialogs/HelpDialog.h"

class QListWidget;
class QPushButton;

class CRecoverDlg : public CHelpDialog {
public:
    enum { IDD = 235, IDC_LIST = 1076, IDC_DELETE = 1060 };

    CRecoverDlg(std::vector<CString>& chosen, QWidget* parent = nullptr);

    // Fills the list and sets the buttons; FALSE when there is nothing to recover
    // (the dialog then ends with Cancel without showing itself).
    BOOL OnInitDialog() override;
    // IDOK, IDCANCEL, or IDCANCEL at once when nothing is left behind.
    int DoModal();

    // The selected entries' files go to the caller's list, in list order.
    void OnOK() override;
    void OnDelete();

    const std::vector<CString>& Titles() const { return m_titles; }
    const std::vector<CString>& Paths() const { return m_paths; }

private:
    void Fill();
    void UpdateButtons();

    std::vector<CString>& m_chosen;
    std::vector<CString> m_titles;
    std::vector<CString> m_paths;
    QListWidget* m_pList;
    QPushButton* m_pOk;
    QPushButton* m_pDelete;
};
