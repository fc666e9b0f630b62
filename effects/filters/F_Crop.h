#pragma once
// Crop: a rectangle of the frame, in per mille, stretched back over the whole frame.
#include "effects/filters/FilterTool.h"

class CF_Crop : public CFilterTool {
    DECLARE_DYNAMIC(CF_Crop)
public:
    CF_Crop();
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
