#pragma once
// "Cross dissolve": every byte of A moves toward B.
#include "transitions/TransitionTool.h"

class CTr_Crossfade : public CTransitionTool {
    DECLARE_DYNCREATE(CTr_Crossfade)
public:
    CTr_Crossfade();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
