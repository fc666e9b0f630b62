#pragma once
// Time reversal: the clip's own picture from the other end of the clip.
#include "effects/filters/FilterTool.h"

class CF_Invert : public CFilterTool {
    DECLARE_DYNAMIC(CF_Invert)
public:
    CF_Invert();
    // The picture comes from another frame of the clip.
    BOOL IsFrameLocal() const override { return FALSE; }
    void Process(CPane* pane, const CFilterParameters* values, int t, CImage* image) override;
};
