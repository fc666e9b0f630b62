#pragma once
// Scatter over a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Scatter : public CFilterParameters {
public:
    CF_Scatter();
};
