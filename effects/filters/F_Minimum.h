#pragma once
// Minimum of a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Minimum : public CFilterParameters {
public:
    CF_Minimum();
};
