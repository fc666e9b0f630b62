/*
 * Declares a small input dialog whose public strings are both input and output: the caller sets
 * them before opening it and reads them after IDOK.
 */
#pragma once
// Dialog 303 "Preset name": a preset's name and description.
#include "platform/framework/String.h"
#include "ui/dialogs/HelpDialog.h"

class QLineEdit;

class CPresetNameDlg : public CHelpDialog {
    Q_OBJECT
public:
    enum { IDD = 303, IDC_NAME = 1303, IDC_DESCRIPTION = 1302 };

    explicit CPresetNameDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;
    CString m_strDescription;

private:
    QLineEdit* m_pName;
    QLineEdit* m_pDescription;
};
