#pragma once
// "Swing out": bands of A swing out over B.
#include "transitions/builtin/TransitionExt.h"

class CTr_SwingOut : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_SwingOut)
public:
    CTr_SwingOut();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
