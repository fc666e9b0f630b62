/*
 * Lets the "RollAway" renderer declare the options and draw; frames that do not fit are not drawn.
 */
#include "transitions/builtin/Tr_RollAway.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_RollAway, CTransitionTool)

CTr_RollAway::CTr_RollAway() { DeclareBuiltIn("RollAway", kIdsTrRollAway); }

void CTr_RollAway::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("RollAway", a, b, progress, params, dst);
}
