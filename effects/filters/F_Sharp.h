#pragma once
// Sharpening with a fixed window; it shares the heavy sharpening dialog.
#include "effects/filters/FilterParameters.h"

class CF_Sharp : public CFilterParameters {
public:
    CF_Sharp();
};
