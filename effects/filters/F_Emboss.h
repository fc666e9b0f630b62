#pragma once
// Emboss, with a light angle and a colour.
#include "effects/filters/FilterParameters.h"

class CF_Emboss : public CFilterParameters {
public:
    CF_Emboss();
};
