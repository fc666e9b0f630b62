/*
 * Uses the "Crossfade" entry twice, at construction for name and options and in Execute to draw
 * into `dst`.
 */
#include "transitions/builtin/Tr_Crossfade.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Crossfade, CTransitionTool)

CTr_Crossfade::CTr_Crossfade() { DeclareBuiltIn("Crossfade", kIdsTrCrossfade); }

void CTr_Crossfade::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Crossfade", a, b, progress, params, dst);
}
