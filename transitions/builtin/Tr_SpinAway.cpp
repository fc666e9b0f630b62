/*
 * Fills the tool from the "SpinAway" renderer's declaration, then draws through that same renderer
 * whenever Execute is called.
 */
#include "transitions/builtin/Tr_SpinAway.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_SpinAway, CTransitionExt)

CTr_SpinAway::CTr_SpinAway() { DeclareBuiltIn("SpinAway", kIdsTrSpinAway); }

void CTr_SpinAway::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("SpinAway", a, b, progress, params, dst);
}
