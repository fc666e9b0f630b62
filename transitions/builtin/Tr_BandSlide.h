#pragma once
// "Band slide": B slides in as bands from alternate edges.
#include "transitions/TransitionTool.h"

class CTr_BandSlide : public CTransitionTool {
    DECLARE_DYNCREATE(CTr_BandSlide)
public:
    CTr_BandSlide();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
