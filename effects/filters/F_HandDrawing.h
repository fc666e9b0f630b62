#pragma once
// Hand drawing over a window in each direction.
#include "effects/filters/FilterParameters.h"

class CF_HandDrawing : public CFilterParameters {
public:
    CF_HandDrawing();
};
