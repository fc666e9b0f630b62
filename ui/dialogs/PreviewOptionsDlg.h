/*
 * Declares a dialog that holds both the logic object and a snapshot of the values it displayed, so
 * that confirming can carry over whatever the user left alone.
 */
#pragma once
// Dialog 270 "Preview options" over a preview settings record, with the project's
// frame size for the standard sizes that follow it.
#include "project/PreviewOptionsLogic.h"
#include "ui/dialogs/HelpDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPreviewOptionsDlg : public CHelpDialog {
    Q_OBJECT
public:
    enum {
        IDD = 270,
        IDC_RATE = 1214,
        IDC_RATE_SPIN = 1208,
        IDC_STANDARD = 1212,
        IDC_USER = 1213,
        IDC_SIZES = 1220,
        IDC_WIDTH = 1113,
        IDC_HEIGHT = 1117,
        IDC_CREATE_FILE = 1222,
        IDC_COMPRESSOR = 1040,
        IDC_SOUND = 1052
    };

    CPreviewOptionsDlg(PreviewSettings* settings, CSize frame, QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateControls();

    CPreviewOptionsLogic m_logic;
    // Set in OnInitDialog and not changed afterwards; the base onto which OnOK lays the edits.
    PreviewOptionsValues m_shown;
    QString m_strShownRate;
    QLineEdit* m_pRate;
    QRadioButton* m_pStandard;
    QRadioButton* m_pUser;
    QComboBox* m_pSizes;
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeight;
    // Kept as plain QWidget pointers because the labels are only enabled and disabled, together
    // with their edits.
    QWidget* m_pWidthLabel;
    QWidget* m_pHeightLabel;
    QCheckBox* m_pCreateFile;
    QPushButton* m_pCompressor;
    QPushButton* m_pSound;
};
