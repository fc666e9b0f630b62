#pragma once
// Colorize: the picture's lightness tinted with a colour interpolated over the clip.
#include "effects/filters/FilterTool.h"

class CF_Colorize : public CFilterTool {
    DECLARE_DYNAMIC(CF_Colorize)
public:
    CF_Colorize();
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
