/*
 * Declares its options from the "CenterSplit" renderer and draws with it; without that entry,
 * Execute leaves `dst` as it was.
 */
#include "transitions/builtin/Tr_CenterSplit.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_CenterSplit, CTransitionExt)

CTr_CenterSplit::CTr_CenterSplit() { DeclareBuiltIn("CenterSplit", kIdsTrCenterSplit); }

void CTr_CenterSplit::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("CenterSplit", a, b, progress, params, dst);
}
