/*
 * Edits a project's general settings in a copy of the caller's request and writes them back only
 * when OK accepts every field. OnInitDialog fills the controls from the request and, if presets
 * are wanted, offers them in a list. Choosing a preset overwrites the fields, while a later manual
 * edit sets the list back to its first entry, since the values no longer match the preset. The
 * flag m_bStarted tells such edits from the dialog's own filling, so code that sets the fields has
 * to clear it first.
 */
#include "ui/dialogs/GeneralPropertiesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "project/Preset.h"
#include "res/Strings.h"
#include "ui/dialogs/SpinButton.h"

namespace {
constexpr UINT IDS_NONE = 51, IDS_UPPER_FIRST = 70, IDS_LOWER_FIRST = 71, IDS_24_BIT = 72, IDS_16_BIT = 73;

QString Text(UINT id) { return QString::fromStdString(LoadString(id)); }
// Seven significant digits, so the text can be less exact than the value: 23.9760239 becomes
// 23.97602.
QString Number(double v) { return QString::number(v, 'g', 7); }
}

CGeneralPropertiesDlg::CGeneralPropertiesDlg(GeneralPropertiesRequest& request,
                                             const std::vector<const CPreset*>& presets, QWidget* parent)
    : CHelpDialog(IDD, parent), m_request(request), m_presets(presets)
{
    setWindowTitle(QStringLiteral("General properties"));
    m_pUseSound = Place(new QCheckBox(QStringLiteral("&Use sound"), this), IDC_USE_SOUND, 7, 7, 80, 10);
    m_pSoundStrips = Place(new QLineEdit(this), IDC_SOUND_STRIPS, 70, 21, 28, 12);
    AddLabel("&Sound strips:", 7, 23, 60, 8, m_pSoundStrips);
    m_pSoundSpin = Place(new CSpinButton(m_pSoundStrips, 0, 100, this), IDC_SOUND_SPIN, 98, 21, 10, 12);
    m_pOverlayStrips = Place(new QLineEdit(this), IDC_OVERLAY_STRIPS, 70, 37, 28, 12);
    AddLabel("&Overlay strips:", 7, 39, 60, 8, m_pOverlayStrips);
    Place(new CSpinButton(m_pOverlayStrips, 0, 100, this), IDC_OVERLAY_SPIN, 98, 37, 10, 12);
    m_pWidth = Place(new QLineEdit(this), IDC_WIDTH, 150, 21, 36, 12);
    AddLabel("&Width:", 118, 23, 30, 8, m_pWidth);
    m_pHeight = Place(new QLineEdit(this), IDC_HEIGHT, 150, 37, 36, 12);
    AddLabel("H&eight:", 118, 39, 30, 8, m_pHeight);
    m_pRate = Place(new QLineEdit(this), IDC_RATE, 80, 55, 40, 12);
    AddLabel("&Frames per second:", 7, 57, 70, 8, m_pRate);
    m_pFields = Place(new QComboBox(this), IDC_FIELDS, 60, 71, 126, 14);
    AddLabel("F&ields:", 7, 73, 50, 8, m_pFields);
    m_pDataType = Place(new QComboBox(this), IDC_DATA_TYPE, 60, 89, 126, 14);
    AddLabel("&Data type:", 7, 91, 50, 8, m_pDataType);
    m_pPreset = Place(new QComboBox(this), IDC_PRESET, 7, 119, 179, 14);
    QLabel* presetLabel = AddLabel("Select &general properties:", 7, 109, 179, 8, m_pPreset);
    m_pDescription = Place(new QPlainTextEdit(this), IDC_DESCRIPTION, 7, 147, 179, 30);
    m_pDescription->setReadOnly(true);
    QLabel* descriptionLabel = AddLabel("Description:", 7, 137, 179, 8);
    m_presetControls = {m_pPreset, presetLabel, m_pDescription, descriptionLabel};
    AddOkCancelHelpColumn(193, 7);
    SetDialogSize(250, 184);

    connect(m_pUseSound, &QCheckBox::clicked, this, [this] { OnUseSound(); });
    connect(m_pPreset, &QComboBox::activated, this, [this] { OnPresetChosen(); });
    // textChanged also fires when code sets the text, which is why ClearPreset checks m_bStarted.
    // The lists' activated signal comes from the user alone.
    for (QLineEdit* edit : {m_pSoundStrips, m_pOverlayStrips, m_pWidth, m_pHeight, m_pRate})
        connect(edit, &QLineEdit::textChanged, this, [this] { ClearPreset(); });
    for (QComboBox* combo : {m_pFields, m_pDataType})
        connect(combo, &QComboBox::activated, this, [this] { ClearPreset(); });
}

BOOL CGeneralPropertiesDlg::OnInitDialog()
{
    m_bStarted = false;
    const GeneralPropertiesRequest& r = m_request;
    m_pFields->clear();
    m_pFields->addItems({Text(IDS_NONE), Text(IDS_UPPER_FIRST), Text(IDS_LOWER_FIRST)});
    // A value outside the list selects nothing; OnOK then leaves that value in the request as it
    // was.
    m_pFields->setCurrentIndex(r.fieldsMode >= 0 && r.fieldsMode < 3 ? r.fieldsMode : -1);
    m_pDataType->clear();
    m_pDataType->addItems({Text(IDS_24_BIT), Text(IDS_16_BIT)});
    m_pDataType->setCurrentIndex(r.bitsIndex >= 0 && r.bitsIndex < 2 ? r.bitsIndex : -1);
    m_pUseSound->setChecked(r.soundOn != FALSE);
    m_pSoundStrips->setText(QString::number(r.soundStrips));
    m_pOverlayStrips->setText(QString::number(r.overlayStrips));
    m_pWidth->setText(QString::number(r.frameWidth));
    m_pHeight->setText(QString::number(r.frameHeight));
    // Remembered so that OnOK can tell whether the rate was edited, and need not replace the exact
    // value with its rounded text.
    m_strShownRate = Number(r.framesPerSecond);
    m_pRate->setText(m_strShownRate);

    m_pPreset->clear();
    m_pDescription->clear();
    if (r.withPresets) {
        // Each entry carries its index in m_presets as data. The entry for no preset is then put
        // in front, so list row 3 is preset 2; code must look presets up by the data, not by the
        // row.
        for (size_t i = 0; i < m_presets.size(); ++i)
            m_pPreset->addItem(QString::fromStdString(m_presets[i]->m_strName), int(i));
        m_pPreset->insertItem(0, Text(IDS_NONE), kNoPreset);
        m_pPreset->setCurrentIndex(0);
        for (QWidget* w : m_presetControls) w->show();
        SetDialogSize(250, 184);
    } else {
        // Without presets their controls are hidden and the dialog shrinks to the lower of the
        // data type list and the Help button. QRect's bottom is the last row inside the rectangle,
        // hence the + 1.
        for (QWidget* w : m_presetControls) w->hide();
        // The dialog ends 10 pixels below the data type list.
        setFixedSize(width(), std::max(m_pDataType->geometry().bottom() + 1 + 10,
                                       Control<QWidget>(int(ID_HELP))->geometry().bottom() + 1 + 10));
    }
    UpdateSoundControls();
    m_bStarted = true;
    return TRUE;
}

void CGeneralPropertiesDlg::UpdateSoundControls()
{
    const bool on = m_pUseSound->isChecked();
    m_pSoundStrips->setEnabled(on);
    m_pSoundSpin->setEnabled(on);
}

void CGeneralPropertiesDlg::ClearPreset()
{
    // isHidden is true only for a control hidden explicitly, so this test also works before the
    // dialog itself is shown.
    if (!m_bStarted || m_pPreset->isHidden()) return;
    // Selecting from code does not emit activated, so OnPresetChosen is not run again.
    m_pPreset->setCurrentIndex(0);
    m_pDescription->clear();
}

void CGeneralPropertiesDlg::OnUseSound()
{
    UpdateSoundControls();
    ClearPreset();
}

// Copies the chosen preset into the fields; nothing reaches the request before OK. The preset's
// rate is held in thousandths and rounded to hundredths in 64 bits, so adding 5 cannot overflow:
// 23976 becomes 2398 and shows as 23.98.
void CGeneralPropertiesDlg::OnPresetChosen()
{
    const int data = m_pPreset->currentData().toInt();
    // The entry for no preset carries 999999, which lies past the end of any realistic list.
    // Choosing it empties the description and keeps the field values.
    if (data < 0 || size_t(data) >= m_presets.size()) {
        m_pDescription->clear();
        return;
    }
    const CPreset& p = *m_presets[size_t(data)];
    const int chosen = m_pPreset->currentIndex();
    // Filling the fields is not an edit that clears the choice.
    m_bStarted = false;
    m_pUseSound->setChecked(p.m_bSoundOn != 0);
    m_pOverlayStrips->setText(QString::number(p.m_nOverlayStrips));
    m_pSoundStrips->setText(QString::number(p.m_nSoundStrips));
    m_pWidth->setText(QString::number(p.m_rcFrame.Width()));
    m_pHeight->setText(QString::number(p.m_rcFrame.Height()));
    // The preset's rate to two decimals.
    m_pRate->setText(Number((int64_t(p.m_nFrameRate) + 5) / 10 * 0.01));
    m_pFields->setCurrentIndex(p.m_nFieldsMode >= 0 && p.m_nFieldsMode < 3 ? p.m_nFieldsMode : -1);
    // Any depth other than 24 selects the 16 bit entry.
    m_pDataType->setCurrentIndex(p.m_nBitsPerPixel == 24 ? 0 : 1);
    m_pDescription->setPlainText(QString::fromStdString(p.m_strDescription));
    UpdateSoundControls();
    m_pPreset->setCurrentIndex(chosen);
    m_bStarted = true;
}

// Reads into a copy, so a refused field leaves the caller's request untouched and the dialog open.
// The checks stop at the first failure, so the user sees one message at a time. The sound strip
// count is checked and stored even while sound is switched off.
void CGeneralPropertiesDlg::OnOK()
{
    GeneralPropertiesRequest r = m_request;
    if (!ReadInt(m_pSoundStrips, 0, 100, r.soundStrips) || !ReadInt(m_pOverlayStrips, 0, 100, r.overlayStrips) ||
        !ReadInt(m_pHeight, 1, 10000, r.frameHeight) || !ReadInt(m_pWidth, 0, 10000, r.frameWidth))
        return;
    // An untouched rate goes back exactly as it came.
    if (m_pRate->text() != m_strShownRate && !ReadDouble(m_pRate, 5.0, 1000.0, r.framesPerSecond)) return;
    r.soundOn = m_pUseSound->isChecked() ? TRUE : FALSE;
    // An empty selection is -1 and keeps the value the request came with.
    if (m_pFields->currentIndex() >= 0) r.fieldsMode = m_pFields->currentIndex();
    if (m_pDataType->currentIndex() >= 0) r.bitsIndex = m_pDataType->currentIndex();
    // Counted from 1, with 0 for no preset: the preset at index 2 is returned as 3.
    r.presetIndex = 0;
    if (r.withPresets) {
        const int data = m_pPreset->currentData().toInt();
        if (data >= 0 && size_t(data) < m_presets.size()) r.presetIndex = data + 1;
    }
    m_request = r;
    EndDialog(IDOK);
}
