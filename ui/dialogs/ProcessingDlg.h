#pragma once
// Dialog 266 "Processing...": the modeless progress window behind which the long
// operations run on the user-interface thread. While it exists the main window's
// contents and menus are disabled (the main window itself stays enabled, so this
// dialog and the floating windows keep working); Cancel and Esc only clear the
// running flag: the operation that polls it destroys the window.
#include "project/services/ProgressServices.h"
#include "ui/dialogs/HelpDialog.h"

class QLabel;
class QMainWindow;
class QProgressBar;

class CProcessingDlg : public CHelpDialog, public IProcessingDialog {
    Q_OBJECT
public:
    enum { IDD = 266, IDC_PROGRESS = 1153, IDC_STATUS = 1081 };

    // `processingFlag`: the application's flag, 1 while the dialog is shown (may be null).
    explicit CProcessingDlg(BOOL* processingFlag = nullptr);

    // Enables or disables the main window's contents and greys its menu bar.
    static void EnableAll(BOOL enable, QWidget* except = nullptr);
    // The main window of this thread, or null.
    static QMainWindow* MainWindow();

    void Create() override;
    void Destroy() override;
    void SetRange(int low, int high) override;
    void SetStep(int step) override;
    void SetPos(int pos) override;
    void SetText(const CString& text) override;
    BOOL PumpMessages() override;

    void OnCancel() override;
    void OnOK() override {}

    BOOL m_bRunning = FALSE;
    CString m_strStatus;

private:
    void Stop();

    BOOL* m_pProcessing;
    QProgressBar* m_pProgress;
    QLabel* m_pStatus;
};
