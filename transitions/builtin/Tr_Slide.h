#pragma once
// "Slide": B slides in unscaled over A.
#include "transitions/builtin/TransitionExt.h"

class CTr_Slide : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Slide)
public:
    CTr_Slide();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
