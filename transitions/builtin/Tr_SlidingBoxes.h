#pragma once
// "Sliding boxes": B comes in as boxes sliding to their places.
#include "transitions/builtin/TransitionExt.h"

class CTr_SlidingBoxes : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_SlidingBoxes)
public:
    CTr_SlidingBoxes();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
