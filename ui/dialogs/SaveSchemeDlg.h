#pragma once
// Dialog 203 "Save scheme as...": the name of the scheme to save. A name takes 1 to
// 255 bytes (its length is one byte in the scheme file): OK waits for a name, and
// typing stops at the limit.
#include "platform/framework/String.h"
#include "ui/dialogs/HelpDialog.h"

class QLineEdit;

class CSaveSchemeDlg : public CHelpDialog {
    Q_OBJECT
public:
    enum { IDD = 203, IDC_NAME = 1082 };

    explicit CSaveSchemeDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;

private:
    void OnNameChanged();

    QLineEdit* m_pName;
};
