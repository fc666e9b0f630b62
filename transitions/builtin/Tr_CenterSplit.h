#pragma once
// "Center split": A's four quarters move apart from the point over B.
#include "transitions/builtin/TransitionExt.h"

class CTr_CenterSplit : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_CenterSplit)
public:
    CTr_CenterSplit();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
