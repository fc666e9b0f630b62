/*
 * Works through the "Swap" renderer: options come at construction, pixels at Execute, both under
 * one key.
 */
#include "transitions/builtin/Tr_Swap.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Swap, CTransitionExt)

CTr_Swap::CTr_Swap() { DeclareBuiltIn("Swap", kIdsTrSwap); }

void CTr_Swap::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Swap", a, b, progress, params, dst);
}
