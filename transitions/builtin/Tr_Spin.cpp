/*
 * Relies on the "Spin" renderer for options and drawing, found by key on each call.
 */
#include "transitions/builtin/Tr_Spin.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Spin, CTransitionExt)

CTr_Spin::CTr_Spin() { DeclareBuiltIn("Spin", kIdsTrSpin); }

void CTr_Spin::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Spin", a, b, progress, params, dst);
}
