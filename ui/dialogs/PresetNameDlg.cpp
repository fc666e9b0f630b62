/*
 * Copies two public strings into line edits when the dialog opens and writes them back only in
 * OnOK, so leaving any other way keeps the caller's values. The text is taken exactly as typed, so
 * an empty name is accepted here.
 */
#include "ui/dialogs/PresetNameDlg.h"

#include <QLineEdit>

CPresetNameDlg::CPresetNameDlg(QWidget* parent) : CHelpDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Preset name"));
    // The edit has to exist before its label, because AddLabel takes it as an argument.
    m_pName = Place(new QLineEdit(this), IDC_NAME, 60, 7, 126, 12);
    AddLabel("&Name:", 7, 9, 50, 8, m_pName);
    m_pDescription = Place(new QLineEdit(this), IDC_DESCRIPTION, 60, 25, 126, 12);
    AddLabel("&Description:", 7, 27, 50, 8, m_pDescription);
    AddOkCancelHelpColumn(193, 2);
    SetDialogSize(250, 54);
}

BOOL CPresetNameDlg::OnInitDialog()
{
    m_pName->setText(QString::fromStdString(m_strName));
    m_pDescription->setText(QString::fromStdString(m_strDescription));
    m_pName->setFocus();
    return TRUE;
}

void CPresetNameDlg::OnOK()
{
    m_strName = m_pName->text().toStdString();
    m_strDescription = m_pDescription->text().toStdString();
    EndDialog(IDOK);
}
