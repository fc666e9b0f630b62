/*
 * Edits a set of preview values taken from m_logic: a frame rate, a standard or user-defined size,
 * and whether a preview file is created. OnInitDialog keeps the values as m_shown and fills the
 * controls from them. OnOK starts from that copy, overlays what the controls hold and passes the
 * result to m_logic.Apply, closing only if that succeeds. UpdateControls keeps the dependent
 * fields enabled in step with the radio buttons and the check box.
 */
#include "ui/dialogs/PreviewOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/dialogs/SpinButton.h"

CPreviewOptionsDlg::CPreviewOptionsDlg(PreviewSettings* settings, CSize frame, QWidget* parent)
    : CHelpDialog(IDD, parent), m_logic(settings, frame)
{
    setWindowTitle(QStringLiteral("Preview options"));
    SetDialogSize(240, 132);
    m_pRate = Place(new QLineEdit(this), IDC_RATE, 60, 7, 36, 12);
    AddLabel("Frame &rate:", 7, 9, 50, 8, m_pRate);
    // The spin button is given 1 to 30, while OnOK passes the wider 1 to 10000 to ReadInt for a
    // rate typed by hand.
    Place(new CSpinButton(m_pRate, 1, 30, this), IDC_RATE_SPIN, 96, 7, 10, 12);
    AddLabel("fps", 110, 9, 20, 8);

    m_pStandard = Place(new QRadioButton(QStringLiteral("&Standard"), this), IDC_STANDARD, 7, 26, 60, 10);
    m_pSizes = Place(new QComboBox(this), IDC_SIZES, 20, 38, 80, 14);
    // Entries are added in the order of kStandardSizes, so a combo index is directly the sizeIndex
    // stored in the values.
    for (const char* size : CPreviewOptionsLogic::kStandardSizes) m_pSizes->addItem(QString::fromUtf8(size));
    m_pUser = Place(new QRadioButton(QStringLiteral("&User defined"), this), IDC_USER, 7, 58, 60, 10);
    m_pWidth = Place(new QLineEdit(this), IDC_WIDTH, 50, 70, 40, 12);
    m_pWidthLabel = AddLabel("&Width:", 20, 72, 28, 8, m_pWidth);
    m_pHeight = Place(new QLineEdit(this), IDC_HEIGHT, 130, 70, 40, 12);
    m_pHeightLabel = AddLabel("H&eight:", 100, 72, 28, 8, m_pHeight);

    m_pCreateFile = Place(new QCheckBox(QStringLiteral("&Create preview video file"), this), IDC_CREATE_FILE, 7, 92,
                          120, 10);
    m_pCompressor = AddButton(IDC_COMPRESSOR, "Choose &video compressor...", 20, 106, 100, 14);
    m_pSound = AddButton(IDC_SOUND, "Set sound &format...", 124, 106, 76, 14);
    AddOkCancelHelpColumn(183, 7);

    // clicked fires on user action but not on setChecked, which is why OnInitDialog calls
    // UpdateControls itself.
    connect(m_pStandard, &QRadioButton::clicked, this, [this] { UpdateControls(); });
    connect(m_pUser, &QRadioButton::clicked, this, [this] { UpdateControls(); });
    connect(m_pCreateFile, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    // These two buttons call the logic at once and do not pass through OnOK or the values gathered
    // there.
    connect(m_pCompressor, &QPushButton::clicked, this, [this] { m_logic.OnChooseCompressor(); });
    connect(m_pSound, &QPushButton::clicked, this, [this] { m_logic.OnSoundFormat(); });
}

BOOL CPreviewOptionsDlg::OnInitDialog()
{
    m_shown = m_logic.GetValues();
    // The rate's text is remembered so that OnOK can tell an edited field from an untouched one.
    m_strShownRate = QString::number(m_shown.framesPerSecond);
    m_pRate->setText(m_strShownRate);
    (m_shown.userDefined ? m_pUser : m_pStandard)->setChecked(true);
    // Sizes beyond the list (quarter, half, whole frame) show no entry and stay.
    m_pSizes->setCurrentIndex(m_shown.sizeIndex < m_pSizes->count() ? m_shown.sizeIndex : -1);
    m_pWidth->setText(QString::number(m_shown.width));
    m_pHeight->setText(QString::number(m_shown.height));
    m_pCreateFile->setChecked(m_shown.createFile != FALSE);
    UpdateControls();
    return TRUE;
}

void CPreviewOptionsDlg::UpdateControls()
{
    // Reading one radio button is enough: the two are siblings and exclude each other, so an
    // unchecked m_pUser means the standard size is in force.
    const bool user = m_pUser->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_pWidth), static_cast<QWidget*>(m_pHeight), m_pWidthLabel, m_pHeightLabel})
        w->setEnabled(user);
    const bool file = m_pCreateFile->isChecked();
    m_pCompressor->setEnabled(file);
    m_pSound->setEnabled(file);
}

void CPreviewOptionsDlg::OnOK()
{
    // Work is done on a local copy, so an early return leaves m_shown intact and the dialog open.
    // For example, a stored rate of 0 that the user never edits skips ReadInt and its 1 to 10000
    // range and goes back as 0.
    PreviewOptionsValues v = m_shown;
    // An untouched rate goes back as it was stored.
    if (m_pRate->text() != m_strShownRate && !ReadInt(m_pRate, 1, 10000, v.framesPerSecond)) return;
    v.userDefined = m_pUser->isChecked() ? TRUE : FALSE;
    // Index -1 means the stored size has no entry in the list; the copy then keeps its old
    // sizeIndex until the user picks an entry.
    if (m_pSizes->currentIndex() >= 0) v.sizeIndex = m_pSizes->currentIndex();
    // Width and height are read only for a user-defined size. With a standard size their disabled
    // fields cannot block OK, and the stored numbers are kept.
    if (v.userDefined &&
        (!ReadInt(m_pWidth, 1, 600000, v.width) || !ReadInt(m_pHeight, 1, 600000, v.height)))
        return;
    v.createFile = m_pCreateFile->isChecked() ? TRUE : FALSE;
    if (!m_logic.Apply(v)) return;
    EndDialog(IDOK);
}
