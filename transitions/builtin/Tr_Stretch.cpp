/*
 * Forwards to the "Stretch" renderer, which states the supported options first and later draws the
 * frames into `dst`.
 */
#include "transitions/builtin/Tr_Stretch.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Stretch, CTransitionExt)

CTr_Stretch::CTr_Stretch() { DeclareBuiltIn("Stretch", kIdsTrStretch); }

void CTr_Stretch::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Stretch", a, b, progress, params, dst);
}
