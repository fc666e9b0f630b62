#pragma once
// "Funnel": A is pinched into a funnel and squeezed away.
#include "transitions/builtin/TransitionExt.h"

class CTr_Funnel : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Funnel)
public:
    CTr_Funnel();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
