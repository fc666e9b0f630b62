#pragma once
// The common base of the built-in transitions drawn by pieces; adds nothing of its own.
#include "transitions/TransitionTool.h"

class CTransitionExt : public CTransitionTool {
    DECLARE_DYNCREATE(CTransitionExt)
public:
    CTransitionExt() = default;
};
