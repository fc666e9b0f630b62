/*
 * Connects the tool to the "CrossStretch" renderer: construction reads the options, and each
 * Execute call looks the renderer up again by key.
 */
#include "transitions/builtin/Tr_CrossStretch.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_CrossStretch, CTransitionExt)

CTr_CrossStretch::CTr_CrossStretch() { DeclareBuiltIn("CrossStretch", kIdsTrCrossStretch); }

void CTr_CrossStretch::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("CrossStretch", a, b, progress, params, dst);
}
