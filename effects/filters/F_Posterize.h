#pragma once
// Posterize: each channel reduced to its own number of levels.
#include "effects/filters/FilterTool.h"

class CF_Posterize : public CFilterTool {
    DECLARE_DYNAMIC(CF_Posterize)
public:
    CF_Posterize();
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
