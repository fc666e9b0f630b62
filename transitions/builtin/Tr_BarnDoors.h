#pragma once
// "Barn doors": a band of B opens from the centre line.
#include "transitions/builtin/TransitionExt.h"

class CTr_BarnDoors : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_BarnDoors)
public:
    CTr_BarnDoors();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
