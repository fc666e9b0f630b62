#pragma once
// Where a filter's own dialog template is looked up by number. The application installs
// the dialogs' source; without one (and with the null source) no template is found and the
// generic dialog is used.
#include "effects/filters/FilterParameters.h"

class IFilterDialogTemplates {
public:
    virtual ~IFilterDialogTemplates() = default;
    // The template of dialog `id`, or none.
    virtual DialogTemplateHandle FindDialogTemplate(int id) = 0;
};

// Finds nothing.
class CNullFilterDialogTemplates : public IFilterDialogTemplates {
public:
    DialogTemplateHandle FindDialogTemplate(int) override { return nullptr; }
};

// The caller keeps ownership; null removes the installed source.
void SetFilterDialogTemplates(IFilterDialogTemplates* templates);
IFilterDialogTemplates* GetFilterDialogTemplates();
