#pragma once
// "Stretch": the whole of B grows as a band from one edge.
#include "transitions/builtin/TransitionExt.h"

class CTr_Stretch : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Stretch)
public:
    CTr_Stretch();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
