// The built-in filters, one line each.
#include "platform/dshow/FilterRegistry.h"

const FilterTemplate g_BuiltInFilters[] = {
    {"", GUID_NULL, FilterCategory::Other, 0, nullptr},
};
const int g_nBuiltInFilters = 0;
