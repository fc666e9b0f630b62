#pragma once
// What the "Presets" dialog does, apart from its window: the list of presets, the
// current settings edited in place, the summary and the texts of the selection.
#include <memory>
#include <vector>

#include "platform/framework/String.h"
#include "project/Preset.h"

class CPresetsLogic {
public:
    using PresetList = std::vector<std::unique_ptr<CPreset>>;

    // Both edited in place; they outlive the dialog.
    CPresetsLogic(CPreset* current, PresetList* presets);

    // The list entries, each preset's name formatted "%-16s".
    std::vector<CString> GetListEntries() const;
    // -1 clears the selection.
    void Select(int index);
    int GetSelection() const { return m_nSelected; }
    // Load, Rename and Delete are enabled.
    BOOL HasSelection() const { return m_nSelected >= 0; }

    // Each returns TRUE when something changed.
    BOOL OnAdd();
    BOOL OnLoad();
    BOOL OnRename();
    BOOL OnDelete();
    BOOL OnRestore();
    BOOL OnGeneralProperties();
    BOOL OnCompression();
    BOOL OnPreviewProperties();
    BOOL OnSoundProperties();
    // The selected preset takes the current settings.
    void OnOK();

    // The read-only summary of a preset's settings.
    static CString FormatSummary(const CPreset& preset);
    CString GetSummary() const { return FormatSummary(*m_pCurrent); }
    // The texts of the selected preset, or of the current settings without one.
    CString GetDescriptionText() const;
    CString GetCompressorText() const;
    CString GetFrameSizeText() const;
    CString GetFrameRateText() const;

private:
    const CPreset& Shown() const;

    CPreset* m_pCurrent;
    PresetList* m_pPresets;
    CPreset m_opened;
    int m_nSelected = -1;
};
