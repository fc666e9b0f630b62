/*
 * Lets the user enter a scheme name and returns it in m_strName, which fills the edit at the start
 * and changes only when OK accepts the text. Each change of the text runs OnNameChanged, which
 * trims it to the byte limit and enables or disables OK; OnOK tests the same limits again.
 */
#include "ui/dialogs/SaveSchemeDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/ColorSchemeFile.h"

CSaveSchemeDlg::CSaveSchemeDlg(QWidget* parent) : CHelpDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Save scheme as..."));
    SetDialogSize(186, 58);
    m_pName = Place(new QLineEdit(this), IDC_NAME, 7, 18, 172, 12);
    AddLabel("Please enter scheme &name", 7, 7, 172, 8, m_pName);
    QPushButton* ok = AddButton(IDOK, "OK", 75, 37, 50, 14, true);
    QPushButton* cancel = AddButton(IDCANCEL, "Cancel", 129, 37, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pName, &QLineEdit::textChanged, this, [this] { OnNameChanged(); });
}

BOOL CSaveSchemeDlg::OnInitDialog()
{
    m_pName->setText(QString::fromStdString(m_strName));
    m_pName->selectAll();
    m_pName->setFocus();
    // setText signals only a real change, so an empty starting name needs this call to disable OK.
    OnNameChanged();
    return FALSE;
}

void CSaveSchemeDlg::OnNameChanged()
{
    QString text = m_pName->text();
    if (size_t(text.toUtf8().size()) > CColorSchemeFile::kMaxNameBytes) {
        // Cut whole characters until the name fits its length byte.
        while (size_t(text.toUtf8().size()) > CColorSchemeFile::kMaxNameBytes) text.chop(1);
        // chop works on UTF-16 units and may have split a pair.
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
        // This signals textChanged again, and that nested call sets the OK button.
        m_pName->setText(text);
        return;
    }
    Control<QPushButton>(IDOK)->setEnabled(!text.isEmpty());
}

void CSaveSchemeDlg::OnOK()
{
    const CString name = m_pName->text().toStdString();
    if (name.empty() || name.size() > CColorSchemeFile::kMaxNameBytes) return;
    m_strName = name;
    EndDialog(IDOK);
}
