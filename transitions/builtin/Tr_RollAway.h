#pragma once
// "Roll away": A rolls up from one edge.
#include "transitions/TransitionTool.h"

class CTr_RollAway : public CTransitionTool {
    DECLARE_DYNCREATE(CTr_RollAway)
public:
    CTr_RollAway();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
