#pragma once
// Black and white: each pixel becomes the mean of its three bytes.
#include "effects/filters/FilterTool.h"

class CF_Gray : public CFilterTool {
    DECLARE_DYNAMIC(CF_Gray)
public:
    CF_Gray();
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
