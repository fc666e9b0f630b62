#pragma once
// Median of a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Median : public CFilterParameters {
public:
    CF_Median();
};
