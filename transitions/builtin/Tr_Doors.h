#pragma once
// "Doors": A folds away as pairs of leaves hinged like doors.
#include "transitions/builtin/TransitionExt.h"

class CTr_Doors : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Doors)
public:
    CTr_Doors();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
