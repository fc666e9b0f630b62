/*
 * Edits the interface colours through a working copy, m_workColors, which the preview and swatch
 * display. Opening the dialog reads the saved schemes and picks adaptive or custom mode; the
 * handlers then change the working copy, and OnApply hands it to the application. An empty
 * m_strCurrentName in custom mode means the colours belong to no saved scheme, which blocks
 * applying them. Saving or deleting a scheme writes the file at once, so Cancel does not undo it.
 */
#include "ui/dialogs/ColorPropertiesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <cstdio>

#include "platform/framework/MessageBox.h"
#include "res/MessageBoxId.h"
#include "res/Strings.h"
#include "ui/dialogs/ColorButton.h"
#include "ui/dialogs/ColorSchemePreview.h"
#include "ui/dialogs/SaveSchemeDlg.h"

namespace {
constexpr UINT IDS_WRONG_FORMAT = 126;
constexpr UINT IDS_REPLACE_SCHEME = 61219;
constexpr UINT IDS_SAVE_CUSTOM = 61220;
constexpr UINT IDS_CANT_APPLY = 61221;
// First of a run of consecutive strings: the name of colour i is string 61222 + i.
constexpr UINT IDS_FIRST_ITEM = 61222;

QString Text(const CString& s) { return QString::fromStdString(s); }

// The order of a sorted list box: letters compared without case.
bool SortsBefore(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
}

CColorPropertiesDlg::CColorPropertiesDlg(CInterfaceColors& colors, std::function<void()> applied,
                                         const CString& path, QWidget* parent)
    : CHelpDialog(IDD, parent), m_colors(colors), m_applied(std::move(applied)), m_strPath(path)
{
    setWindowTitle(QStringLiteral("Color properties"));
    SetDialogSize(368, 242);
    m_pPreview = Place(new CColorSchemePreview(this), IDC_PREVIEW, 7, 7, 354, 154);
    m_pScheme = Place(new QComboBox(this), IDC_SCHEME, 7, 177, 120, 14);
    AddLabel("Color &scheme", 7, 167, 120, 8, m_pScheme);
    m_pAdaptive = Place(new QCheckBox(QStringLiteral("Adaptive sche&me"), this), IDC_ADAPTIVE, 135, 179, 80, 10);
    m_pSave = AddButton(IDC_SAVE, "Sa&ve scheme as...", 221, 177, 70, 14);
    m_pDelete = AddButton(IDC_DELETE, "&Delete scheme", 295, 177, 66, 14);
    m_pItem = Place(new QComboBox(this), IDC_ITEM, 7, 205, 120, 14);
    AddLabel("&Item:", 7, 195, 120, 8, m_pItem);
    m_pSwatch = Place(new CColorButton(this), IDC_SWATCH, 135, 205, 30, 14);
    AddLabel("&Color", 135, 195, 40, 8, m_pSwatch);
    AddOkCancelHelp(222, 148, 202, 311);
    QPushButton* apply = AddButton(IDC_APPLY, "&Apply", 256, 222, 50, 14);
    // Tab order as the template lists the controls.
    setTabOrder(m_pScheme, m_pAdaptive);
    setTabOrder(m_pAdaptive, m_pSave);
    setTabOrder(m_pSave, m_pDelete);
    setTabOrder(m_pDelete, m_pItem);
    setTabOrder(m_pItem, m_pSwatch);

    // clicked and activated come from the user only, so the setChecked and setCurrentIndex calls
    // elsewhere in this class do not run these handlers.
    connect(m_pAdaptive, &QCheckBox::clicked, this, [this] { OnAdaptive(); });
    connect(m_pScheme, &QComboBox::activated, this, [this] { OnSchemeSelected(); });
    connect(m_pItem, &QComboBox::activated, this, [this] { OnItemSelected(); });
    // The swatch emits clicked only after a colour has been chosen, so OnSwatchChanged finds the
    // new one in m_color.
    connect(m_pSwatch, &QPushButton::clicked, this, [this] { OnSwatchChanged(); });
    connect(m_pSave, &QPushButton::clicked, this, [this] { OnSaveScheme(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDeleteScheme(); });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
}

CColorPropertiesDlg::~CColorPropertiesDlg() = default;

std::array<COLORREF, kInterfaceColorCount> CColorPropertiesDlg::ApplicationColors() const
{
    std::array<COLORREF, kInterfaceColorCount> colors;
    // Goes through GetInterfaceColor rather than m_schemeColors, so the adaptive flag in m_colors
    // can be switched around this call, as OnAdaptive does.
    for (int i = 0; i < kInterfaceColorCount; ++i) colors[size_t(i)] = m_colors.GetInterfaceColor(i);
    return colors;
}

ColorScheme* CColorPropertiesDlg::FindScheme(const CString& name)
{
    // The comparison is case-sensitive: "Dark" and "dark" are two schemes. The pointer leads into
    // m_schemes, so do not hold it across an insertion or removal.
    for (ColorScheme& scheme : m_schemes)
        if (scheme.name == name) return &scheme;
    return nullptr;
}

void CColorPropertiesDlg::ReadSchemes()
{
    m_schemes.clear();
    BOOL adaptive = m_colors.m_bAdaptColors;
    auto result = CColorSchemeFile::Read(m_strPath, adaptive, m_schemes);
    if (result == CColorSchemeFile::ReadResult::Missing) {
        // Only a missing file is made; one that is there is never replaced unread.
        CColorSchemeFile::Write(m_strPath, m_colors.m_bAdaptColors, {});
        adaptive = m_colors.m_bAdaptColors;
        result = CColorSchemeFile::Read(m_strPath, adaptive, m_schemes);
        // Still missing after the write, for instance in a folder that cannot be written: carry on
        // as if an empty file had been read.
        if (result == CColorSchemeFile::ReadResult::Missing) result = CColorSchemeFile::ReadResult::Read;
    }
    if (result == CColorSchemeFile::ReadResult::Unreadable) {
        // Makes OnInitDialog stop early and WriteSchemes move the file aside before writing a new
        // one.
        m_bKeepUnreadable = true;
        AfxMessageBox(IDS_WRONG_FORMAT);
        return;
    }
    m_nAdaptive = adaptive ? 1 : 0;
}

void CColorPropertiesDlg::WriteSchemes()
{
    if (m_bKeepUnreadable) {
        const CString bad = m_strPath + ".bad";
        // On Windows rename fails when the target exists, so an earlier ".bad" file has to go
        // first.
        std::remove(bad.c_str());
        // When it cannot be set aside, it is not overwritten either.
        if (std::rename(m_strPath.c_str(), bad.c_str()) != 0) return;
        // The bad file is out of the way, so later saves write directly.
        m_bKeepUnreadable = false;
    }
    CColorSchemeFile::Write(m_strPath, m_nAdaptive, m_schemes);
}

void CColorPropertiesDlg::AddSchemeEntry(const CString& name)
{
    const QString text = Text(name);
    // Stops at the first entry that sorts after the new one. "Dusk" added to "Blue", "dawn",
    // "Night" passes the first two and goes in at index 2.
    int at = 0;
    while (at < m_pScheme->count() && !SortsBefore(text, m_pScheme->itemText(at))) ++at;
    m_pScheme->insertItem(at, text);
}

void CColorPropertiesDlg::SelectScheme(const CString& name)
{
    // A name not in the list gives -1, which leaves the box with no selection.
    m_pScheme->setCurrentIndex(m_pScheme->findText(Text(name), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

BOOL CColorPropertiesDlg::OnInitDialog()
{
    m_pScheme->clear();
    m_pItem->clear();
    m_strCurrentName.clear();
    ReadSchemes();
    // After an unreadable file both lists stay empty.
    if (m_bKeepUnreadable) return TRUE;
    for (const ColorScheme& scheme : m_schemes) AddSchemeEntry(scheme.name);
    for (UINT i = 0; i < kInterfaceColorCount; ++i) m_pItem->addItem(Text(LoadString(IDS_FIRST_ITEM + i)));
    m_strCurrentName = m_colors.m_strColorSchemeName;
    SelectScheme(m_strCurrentName);
    m_pItem->setCurrentIndex(0);
    // Without a current scheme name the dialog starts in adaptive mode, whatever the file says.
    // This has to be settled before the check box, the controls and the working colours are set
    // from m_nAdaptive.
    if (m_strCurrentName.empty()) m_nAdaptive = 1;
    m_pAdaptive->setChecked(m_nAdaptive != 0);
    UpdateControls();
    m_workColors = m_nAdaptive == 0 ? m_colors.m_schemeColors : ApplicationColors();
    ShowSwatch();
    m_pPreview->Draw(m_workColors);
    return TRUE;
}

void CColorPropertiesDlg::UpdateControls()
{
    const bool custom = m_nAdaptive == 0;
    // With no saved schemes there is nothing to pick or delete, but custom colours can still be
    // edited and saved.
    const bool any = !m_schemes.empty();
    m_pScheme->setEnabled(custom && any);
    m_pItem->setEnabled(custom);
    m_pSave->setEnabled(custom);
    m_pDelete->setEnabled(custom && any);
    m_pSwatch->setVisible(custom);
}

void CColorPropertiesDlg::ShowSwatch()
{
    const int item = m_pItem->currentIndex();
    // The index is -1 while the item list is empty.
    if (item < 0 || item >= kInterfaceColorCount) return;
    m_pSwatch->m_color = m_workColors[size_t(item)];
    m_pSwatch->update();
}

void CColorPropertiesDlg::OnAdaptive()
{
    m_nAdaptive = m_pAdaptive->isChecked() ? 1 : 0;
    if (m_nAdaptive) {
        // The application's flag is borrowed just long enough to read the adaptive colours, then
        // restored, so ticking the box changes nothing outside the dialog.
        const BOOL saved = m_colors.m_bAdaptColors;
        m_colors.m_bAdaptColors = 1;
        m_workColors = ApplicationColors();
        m_colors.m_bAdaptColors = saved;
    } else {
        // If the name matches no scheme, the working colours stay as they are and become the start
        // of a custom set.
        if (const ColorScheme* scheme = FindScheme(m_strCurrentName)) m_workColors = scheme->colors;
        SelectScheme(m_strCurrentName);
    }
    UpdateControls();
    ShowSwatch();
    m_pPreview->Draw(m_workColors);
}

void CColorPropertiesDlg::OnSchemeSelected()
{
    m_strCurrentName = m_pScheme->currentText().toStdString();
    if (const ColorScheme* scheme = FindScheme(m_strCurrentName)) m_workColors = scheme->colors;
    ShowSwatch();
    m_pPreview->Draw(m_workColors);
}

void CColorPropertiesDlg::OnItemSelected() { ShowSwatch(); }

void CColorPropertiesDlg::OnSwatchChanged()
{
    const int item = m_pItem->currentIndex();
    if (item < 0 || item >= kInterfaceColorCount) return;
    // The edited colours no longer match the saved scheme, so they lose its name; OnApply and OnOK
    // test for this.
    m_strCurrentName.clear();
    m_workColors[size_t(item)] = m_pSwatch->m_color;
    m_pPreview->Draw(m_workColors);
}

void CColorPropertiesDlg::OnSaveScheme()
{
    CString name = "New color scheme";
    ColorScheme* target = nullptr;
    for (;;) {
        CSaveSchemeDlg ask(this);
        ask.m_strName = name;
        // Cancel leaves the schemes, the file and the current name untouched.
        if (ask.DoModal() != IDOK) return;
        name = ask.m_strName;
        target = FindScheme(name);
        if (!target) break;
        // Yes keeps target on the existing scheme, which is overwritten in place. Any other answer
        // asks again, offering the name just typed.
        if (AfxMessageBox(IDS_REPLACE_SCHEME, MB_YESNO | MB_ICONHAND) == IDYES) break;
    }
    if (!target) {
        AddSchemeEntry(name);
        m_schemes.push_back(ColorScheme{name, {}});
        // Taken after push_back, because adding an element may move the others.
        target = &m_schemes.back();
    }
    target->colors = m_workColors;
    WriteSchemes();
    m_strCurrentName = name;
    // The first scheme saved makes the list and the delete button available.
    UpdateControls();
    SelectScheme(name);
}

void CColorPropertiesDlg::OnDeleteScheme()
{
    // Set by hand because setChecked does not emit clicked and so OnAdaptive does not run.
    m_nAdaptive = 1;
    m_workColors = ApplicationColors();
    m_pAdaptive->setChecked(true);
    std::erase_if(m_schemes, [this](const ColorScheme& s) { return s.name == m_strCurrentName; });
    const int entry = m_pScheme->findText(Text(m_strCurrentName), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (entry >= 0) m_pScheme->removeItem(entry);
    UpdateControls();
    WriteSchemes();
    // Cleared only now, since both the erase and the list lookup above need the name.
    m_strCurrentName.clear();
    ShowSwatch();
    m_pPreview->Draw(m_workColors);
}

void CColorPropertiesDlg::OnApply()
{
    // The adaptive scheme needs no saved name.
    if (m_strCurrentName.empty() && m_nAdaptive == 0) {
        AfxMessageBox(IDS_CANT_APPLY, MB_OK | MB_ICONHAND);
        return;
    }
    m_colors.m_bAdaptColors = m_nAdaptive;
    m_colors.m_strSchemeName = m_strCurrentName;
    m_colors.m_strColorSchemeName = m_strCurrentName;
    m_colors.m_schemeColors = m_workColors;
    // Runs after all four fields are set, so the callback sees the new colours.
    if (m_applied) m_applied();
    WriteSchemes();
}

void CColorPropertiesDlg::OnOK()
{
    if (m_strCurrentName.empty() && m_nAdaptive == 0) {
        // Any answer but Yes keeps the dialog open with the edits intact.
        if (AfxMessageBox(IDS_SAVE_CUSTOM, MB_YESNO | MB_ICONHAND) != IDYES) return;
        OnSaveScheme();
        // Still empty means the save was cancelled, so the dialog stays open.
        if (m_strCurrentName.empty()) return;
    }
    EndDialog(IDOK);
    // By now the colours are adaptive or have a name, so OnApply's own check lets them through.
    OnApply();
}
