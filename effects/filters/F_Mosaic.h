#pragma once
// Mosaic of tiles a window in size.
#include "effects/filters/FilterParameters.h"

class CF_Mosaic : public CFilterParameters {
public:
    CF_Mosaic();
};
