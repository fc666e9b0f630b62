#pragma once
// "Wipe": B is uncovered behind a straight moving edge.
#include "transitions/builtin/TransitionExt.h"

class CTr_Wipe : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Wipe)
public:
    CTr_Wipe();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
