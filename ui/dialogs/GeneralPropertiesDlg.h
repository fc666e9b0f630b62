#pragma once
// Dialog 128 "General properties": sound, strips, frame size and rate, fields and
// data type, and for a new project the choice of a preset to start from.
#include <vector>

#include "project/services/DialogFactory.h"
#include "ui/dialogs/HelpDialog.h"

class CPreset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class CSpinButton;

class CGeneralPropertiesDlg : public CHelpDialog {
    Q_OBJECT
public:
    enum {
        IDD = 128,
        IDC_USE_SOUND = 1004,
        IDC_SOUND_STRIPS = 1006,
        IDC_OVERLAY_STRIPS = 1007,
        IDC_SOUND_SPIN = 1008,
        IDC_OVERLAY_SPIN = 1009,
        IDC_HEIGHT = 1051,
        IDC_WIDTH = 1044,
        IDC_DATA_TYPE = 1193,
        IDC_FIELDS = 1125,
        IDC_RATE = 1058,
        IDC_PRESET = 1308,
        IDC_DESCRIPTION = 1070
    };
    static constexpr int kNoPreset = 999999;

    // `presets`: offered when the request asks for them (may be null).
    CGeneralPropertiesDlg(GeneralPropertiesRequest& request, const std::vector<const CPreset*>& presets,
                          QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnUseSound();
    void OnPresetChosen();

private:
    void ClearPreset();
    void UpdateSoundControls();

    GeneralPropertiesRequest& m_request;
    std::vector<const CPreset*> m_presets;
    // Edits made while the dialog fills itself are no user's choice.
    bool m_bStarted = false;
    QString m_strShownRate;

    QCheckBox* m_pUseSound;
    QLineEdit* m_pSoundStrips;
    QLineEdit* m_pOverlayStrips;
    CSpinButton* m_pSoundSpin;
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeight;
    QLineEdit* m_pRate;
    QComboBox* m_pFields;
    QComboBox* m_pDataType;
    QComboBox* m_pPreset;
    QPlainTextEdit* m_pDescription;
    std::vector<QWidget*> m_presetControls;
};
