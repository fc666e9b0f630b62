#pragma once
// "Recover projects" (dialog 235): the auto-save files left behind by a program that
// ended abnormally; the chosen ones go to the caller's list, "&Delete" removes them.
#include <QDialog>
#include <vector>

#include "platform/framework/String.h"

class QListWidget;
class QPushButton;

class CRecoverDlg : public QDialog {
public:
    enum { IDD = 235, IDC_LIST = 1076, IDC_DELETE = 1060, IDOK_BUTTON = 1, IDCANCEL_BUTTON = 2 };

    CRecoverDlg(std::vector<CString>& chosen, QWidget* parent = nullptr);

    // Fills the list and sets the buttons; FALSE when there is nothing to recover
    // (the dialog then ends with Cancel without showing itself).
    bool OnInitDialog();
    // OK, Cancel or Cancel at once when nothing is left behind.
    int DoModal();

    void accept() override;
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
