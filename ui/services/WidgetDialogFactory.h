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
};
