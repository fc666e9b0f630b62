/*
 * Delegates to the "Funnel" renderer, whose declared options fill the tool before Execute can be
 * called on it.
 */
#include "transitions/builtin/Tr_Funnel.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Funnel, CTransitionExt)

CTr_Funnel::CTr_Funnel() { DeclareBuiltIn("Funnel", kIdsTrFunnel); }

void CTr_Funnel::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Funnel", a, b, progress, params, dst);
}
