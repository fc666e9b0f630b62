#pragma once
// "Split": A is cut at its centre line and its halves move apart.
#include "transitions/builtin/TransitionExt.h"

class CTr_Split : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Split)
public:
    CTr_Split();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
