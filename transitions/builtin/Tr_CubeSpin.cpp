/*
 * Hands both declaring and drawing to the "CubeSpin" renderer, keeping no state of its own between
 * Execute calls.
 */
#include "transitions/builtin/Tr_CubeSpin.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_CubeSpin, CTransitionExt)

CTr_CubeSpin::CTr_CubeSpin() { DeclareBuiltIn("CubeSpin", kIdsTrCubeSpin); }

void CTr_CubeSpin::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("CubeSpin", a, b, progress, params, dst);
}
