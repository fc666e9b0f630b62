#pragma once
// Dialog 158: the file name, a progress bar and Cancel, shown modeless while a
// picture file is read.
#include <QDialog>

#include "media/FileProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CFileProgressDlg : public QDialog, public IFileProgressWindow {
public:
    enum { IDD = 158, IDC_FILENAME = 1101, IDC_PROGRESS = 1099, IDC_CANCEL = 2 };

    explicit CFileProgressDlg(QWidget* parent = nullptr);

    // Clears the cancelled flag, shows the file name, enables Cancel only when
    // cancelling is allowed. Callable without showing the dialog.
    void OnInitDialog();

    void Create(const CString& name, BOOL cancelAllowed) override;
    void SetRange(int low, int high) override;
    void SetPos(int position) override;
    bool Cancelled() const override { return m_bCancelled; }
    void Destroy() override;

    // Cancel and Esc: the window stays open; the next step reports the cancel.
    void reject() override;

    CString m_strFileName;
    BOOL m_bCancelAllowed = FALSE;
    bool m_bCancelled = false;

private:
    QLabel* m_pFileName;
    QProgressBar* m_pProgress;
    QPushButton* m_pCancel;
};

// Makes CFileProgress show this dialog from now on.
void InstallFileProgressDlg();
