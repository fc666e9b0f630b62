#pragma once
// Heavy sharpening with a fixed window.
#include "effects/filters/FilterParameters.h"

class CF_HeavySharp : public CFilterParameters {
public:
    CF_HeavySharp();
};
