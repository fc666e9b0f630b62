#pragma once
// "Cross stretch": B stretches in from one edge while A is squeezed away.
#include "transitions/builtin/TransitionExt.h"

class CTr_CrossStretch : public CTransitionExt {
    DECLARE_DYNCREATE(CTr_CrossStretch)
public:
    CTr_CrossStretch();
    void Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst) override;
};
