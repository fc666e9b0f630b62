#pragma once
// "Spin": B turns in as a card about a centre line or grows along a diagonal.
#include "transitions/builtin/TransitionExt.h"

class CTr_Spin : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_Spin)
public:
    CTr_Spin();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
