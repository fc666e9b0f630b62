/*
 * Shows a preset list next to the current settings and hands every user action to m_logic, which
 * owns the selection and the texts displayed here. Button and list signals call the logic first;
 * its answer decides whether the widgets are redrawn. Commands that alter the list run FillList
 * and then Refresh, the others only Refresh. m_bFilling tells changes made by the code from those
 * made by the user, so that rebuilding the list does not feed back into the logic's selection.
 */
#include "ui/dialogs/PresetsDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString Text(const CString& s)
{
    // Texts from the logic may carry CR LF line ends; Qt's text widgets break lines on a plain LF,
    // so the pair is reduced to one character.
    QString text = QString::fromStdString(s);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
}

CPresetsDlg::CPresetsDlg(CPreset* current, CPresetsLogic::PresetList* presets, QWidget* parent)
    : CHelpDialog(IDD, parent), m_logic(current, presets)
{
    setWindowTitle(QStringLiteral("Presets"));
    SetDialogSize(380, 238);
    m_pList = Place(new QListWidget(this), IDC_LIST, 7, 17, 120, 150);
    AddLabel("A&vailable presets:", 7, 7, 120, 8, m_pList);
    QPushButton* add = AddButton(IDC_ADD, "<- &Add", 133, 17, 60, 14);
    m_pLoad = AddButton(IDC_LOAD, "&Load ->", 133, 35, 60, 14);
    m_pRename = AddButton(IDC_RENAME, "&Rename", 133, 53, 60, 14);
    m_pDelete = AddButton(IDC_DELETE, "&Delete", 133, 71, 60, 14);
    QPushButton* restore = AddButton(IDC_RESTORE, "Res&tore", 133, 89, 60, 14);
    AddLabel("Current settings", 200, 7, 172, 8);
    m_pSummary = Place(new QPlainTextEdit(this), IDC_SUMMARY, 200, 17, 173, 110);
    m_pSummary->setReadOnly(true);
    QPushButton* general = AddButton(IDC_GENERAL, "&General properties...", 200, 131, 85, 14);
    QPushButton* compression = AddButton(IDC_COMPRESSION, "&Compression...", 288, 131, 85, 14);
    QPushButton* preview = AddButton(IDC_PREVIEW, "&Preview properties...", 200, 149, 85, 14);
    QPushButton* sound = AddButton(IDC_SOUND, "&Sound properties...", 288, 149, 85, 14);
    AddLabel("Description:", 7, 174, 50, 8);
    m_pDescription = AddLabel("", 60, 174, 313, 8, nullptr, IDC_DESCRIPTION);
    AddLabel("Compressor:", 7, 184, 50, 8);
    m_pCompressor = AddLabel("", 60, 184, 313, 8, nullptr, IDC_COMPRESSOR);
    AddLabel("Frame size:", 7, 194, 50, 8);
    m_pFrameSize = AddLabel("", 60, 194, 313, 8, nullptr, IDC_FRAME_SIZE);
    AddLabel("Frame rate:", 7, 204, 50, 8);
    m_pFrameRate = AddLabel("", 60, 204, 313, 8, nullptr, IDC_FRAME_RATE);
    AddOkCancelHelp(217, 215, 269, 323);

    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    // Add, rename and delete can change the entries themselves, so they rebuild the list before
    // refreshing and cannot go through Run, which leaves the list alone. A false result means
    // nothing is redrawn.
    connect(add, &QPushButton::clicked, this, [this] {
        if (!m_logic.OnAdd()) return;
        FillList();
        Refresh();
    });
    connect(m_pLoad, &QPushButton::clicked, this, [this] { Run(&CPresetsLogic::OnLoad); });
    connect(m_pRename, &QPushButton::clicked, this, [this] {
        if (!m_logic.OnRename()) return;
        FillList();
        Refresh();
    });
    connect(m_pDelete, &QPushButton::clicked, this, [this] {
        if (!m_logic.OnDelete()) return;
        FillList();
        Refresh();
    });
    connect(restore, &QPushButton::clicked, this, [this] { Run(&CPresetsLogic::OnRestore); });
    connect(general, &QPushButton::clicked, this, [this] { Run(&CPresetsLogic::OnGeneralProperties); });
    connect(compression, &QPushButton::clicked, this, [this] { Run(&CPresetsLogic::OnCompression); });
    connect(preview, &QPushButton::clicked, this, [this] { Run(&CPresetsLogic::OnPreviewProperties); });
    connect(sound, &QPushButton::clicked, this, [this] { Run(&CPresetsLogic::OnSoundProperties); });
}

BOOL CPresetsDlg::OnInitDialog()
{
    // -1 stands for no selection. It is set before FillList because that method reads the
    // selection back from the logic to choose the row.
    m_logic.Select(-1);
    FillList();
    Refresh();
    return TRUE;
}

void CPresetsDlg::FillList()
{
    // The guard goes up before clear(), so a selection signal raised while the rows are replaced
    // cannot overwrite the logic's selection, which is read only after the new rows are in.
    m_bFilling = true;
    m_pList->clear();
    for (const CString& entry : m_logic.GetListEntries()) m_pList->addItem(QString::fromStdString(entry));
    SelectRow(m_logic.GetSelection());
    m_bFilling = false;
}

void CPresetsDlg::SelectRow(int row)
{
    // The earlier flag is saved and put back rather than set to false: when called from FillList
    // the guard must stay up until FillList itself lowers it.
    const bool filling = m_bFilling;
    m_bFilling = true;
    // A row outside the list, such as -1 or one equal to count(), ends here with nothing selected.
    m_pList->clearSelection();
    if (row >= 0 && row < m_pList->count()) m_pList->setCurrentRow(row);
    m_bFilling = filling;
}

void CPresetsDlg::OnSelectionChanged()
{
    if (m_bFilling) return;
    const QList<QListWidgetItem*> chosen = m_pList->selectedItems();
    // An empty selection is passed on as -1, so clearing the list's selection also clears the
    // logic's and Refresh then disables the buttons that need a preset.
    m_logic.Select(chosen.isEmpty() ? -1 : m_pList->row(chosen.front()));
    Refresh();
}

// Takes a pointer to a member of the logic so that the simple commands share one path; a command
// that returns FALSE leaves the display as it is.
void CPresetsDlg::Run(BOOL (CPresetsLogic::*command)())
{
    if ((m_logic.*command)()) Refresh();
}

void CPresetsDlg::Refresh()
{
    // Load, rename and delete act on a chosen preset and are disabled without one; add and restore
    // stay available. All texts are read afresh from the logic, so this must run after the logic
    // has changed, not before.
    const bool selected = m_logic.HasSelection();
    m_pLoad->setEnabled(selected);
    m_pRename->setEnabled(selected);
    m_pDelete->setEnabled(selected);
    m_pSummary->setPlainText(Text(m_logic.GetSummary()));
    m_pDescription->setText(Text(m_logic.GetDescriptionText()));
    m_pCompressor->setText(Text(m_logic.GetCompressorText()));
    m_pFrameSize->setText(Text(m_logic.GetFrameSizeText()));
    m_pFrameRate->setText(Text(m_logic.GetFrameRateText()));
}

void CPresetsDlg::OnOK()
{
    m_logic.OnOK();
    EndDialog(IDOK);
}
