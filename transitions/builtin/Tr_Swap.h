#pragma once
// "Swap": the two pictures slide apart and pass each other.
#include "transitions/builtin/TransitionExt.h"

class CTr_Swap : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Swap)
public:
    CTr_Swap();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
