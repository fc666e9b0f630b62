#pragma once
// The dialogs the project opens. Those still to come keep the values they were
// given, so a new project starts from its defaults.
#include "project/services/DialogFactory.h"

class CWidgetDialogFactory : public CNullDialogFactory {
public:
    BOOL RunGeneralProperties(GeneralPropertiesRequest&) override { return TRUE; }
};
