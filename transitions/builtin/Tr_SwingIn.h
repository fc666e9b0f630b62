#pragma once
// "Swing in": A turns away as a panel hinged on one edge.
#include "transitions/builtin/TransitionExt.h"

class CTr_SwingIn : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_SwingIn)
public:
    CTr_SwingIn();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
