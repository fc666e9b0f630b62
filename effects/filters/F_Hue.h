#pragma once
// Hue and saturation shifted on the 1536-step HSV wheel.
#include "effects/filters/FilterTool.h"

class CF_Hue : public CFilterTool {
    DECLARE_DYNAMIC(CF_Hue)
public:
    CF_Hue();
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
