#pragma once
// "Venetian blinds": slats of B open over A.
#include "transitions/builtin/TransitionExt.h"

class CTr_VenetianBlinds : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_VenetianBlinds)
public:
    CTr_VenetianBlinds();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
