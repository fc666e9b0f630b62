#pragma once
// "Spin away": B turns toward the viewer in bands.
#include "transitions/builtin/TransitionExt.h"

class CTr_SpinAway : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_SpinAway)
public:
    CTr_SpinAway();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
