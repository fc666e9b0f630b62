#pragma once
// "Cube spin": the pictures turn as two faces of a cube.
#include "transitions/builtin/TransitionExt.h"

class CTr_CubeSpin : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_CubeSpin)
public:
    CTr_CubeSpin();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
