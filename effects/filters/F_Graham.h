#pragma once
// Graham filter over a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Graham : public CFilterParameters {
public:
    CF_Graham();
};
