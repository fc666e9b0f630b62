#pragma once
// "Iris square": a shrunken B grows out of the point into the frame.
#include "transitions/builtin/TransitionExt.h"

class CTr_IrisSquare : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_IrisSquare)
public:
    CTr_IrisSquare();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
