#pragma once
// The dialogs the project opens, as windows. Those still to come are cancelled,
// as without windows.
#include "project/services/DialogFactory.h"

class CWidgetDialogFactory : public CNullDialogFactory {
public:
    BOOL RunGeneralProperties(GeneralPropertiesRequest& request) override;
    BOOL RunPresetName(PresetNameRequest& request) override;
    BOOL RunPreviewOptions(PreviewOptionsRequest& request) override;
    BOOL RunPresets(PresetsRequest& request) override;
    BOOL RunRecoverProjects(std::vector<CString>& chosen) override;
    // The document's commands over dialogs still to come stay disabled.
    BOOL HasDialog(int templateId) override
    {
        return templateId != kFrameSizeTemplate && templateId != kSearchTemplate &&
               templateId != kVideoCompressorTemplate && templateId != kSoundParamsTemplate &&
               templateId != kMediaOpenTemplate;
    }
};
