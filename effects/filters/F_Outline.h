#pragma once
// Outline over a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Outline : public CFilterParameters {
public:
    CF_Outline();
};
