#pragma once
// Brightness and contrast through one table for all three bytes.
#include "effects/filters/FilterTool.h"

class CF_Bright : public CFilterTool {
    DECLARE_DYNAMIC(CF_Bright)
public:
    CF_Bright();
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
