#pragma once
// Dialog 273 "Presets": the list of presets beside the current settings, with add,
// load, rename, delete, restore and the property dialogs of the current settings.
#include "project/PresetsLogic.h"
#include "ui/dialogs/HelpDialog.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

class CPresetsDlg : public CHelpDialog {
    Q_OBJECT
public:
    enum {
        IDD = 273,
        IDC_LIST = 1279,
        IDC_ADD = 1163,
        IDC_LOAD = 1274,
        IDC_RENAME = 1182,
        IDC_DELETE = 1285,
        IDC_RESTORE = 1287,
        IDC_SUMMARY = 1307,
        IDC_GENERAL = 1297,
        IDC_COMPRESSION = 1291,
        IDC_PREVIEW = 1300,
        IDC_SOUND = 1301,
        IDC_DESCRIPTION = 1304,
        IDC_COMPRESSOR = 1305,
        IDC_FRAME_SIZE = 1306,
        IDC_FRAME_RATE = 1214
    };

    CPresetsDlg(CPreset* current, CPresetsLogic::PresetList* presets, QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillList();
    void SelectRow(int row);
    void OnSelectionChanged();
    // Runs one of the logic's commands and refreshes what it may have changed.
    void Run(BOOL (CPresetsLogic::*command)());
    void Refresh();

    CPresetsLogic m_logic;
    bool m_bFilling = false;
    QListWidget* m_pList;
    QPlainTextEdit* m_pSummary;
    QLabel* m_pDescription;
    QLabel* m_pCompressor;
    QLabel* m_pFrameSize;
    QLabel* m_pFrameRate;
    QPushButton* m_pLoad;
    QPushButton* m_pRename;
    QPushButton* m_pDelete;
};
