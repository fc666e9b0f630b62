#pragma once
// Smooth over a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Smooth : public CFilterParameters {
public:
    CF_Smooth();
};
