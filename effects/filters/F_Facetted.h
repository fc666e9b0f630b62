#pragma once
// Faceted: facets of a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_Facetted : public CFilterParameters {
public:
    CF_Facetted();
};
