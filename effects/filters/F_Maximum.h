#pragma once
// Maximum of a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Maximum : public CFilterParameters {
public:
    CF_Maximum();
};
