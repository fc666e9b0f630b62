/*
 * Holds a non-owning pointer to the template source, which must stay alive while installed.
 */
#include "effects/filters/FilterDialogTemplates.h"

namespace {
IFilterDialogTemplates* g_templates = nullptr;
}

void SetFilterDialogTemplates(IFilterDialogTemplates* templates) { g_templates = templates; }

IFilterDialogTemplates* GetFilterDialogTemplates() { return g_templates; }
