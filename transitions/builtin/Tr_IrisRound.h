#pragma once
// "Iris round": a circle of B opens from the point.
#include "transitions/TransitionTool.h"

class CTr_IrisRound : public CTransitionTool {
    DECLARE_DYNCREATE(CTr_IrisRound)
public:
    CTr_IrisRound();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
