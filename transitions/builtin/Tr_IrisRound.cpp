/*
 * Joins the tool to the "IrisRound" renderer; one key serves the constructor and Execute, so
 * change it in both.
 */
#include "transitions/builtin/Tr_IrisRound.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_IrisRound, CTransitionTool)

CTr_IrisRound::CTr_IrisRound() { DeclareBuiltIn("IrisRound", kIdsTrIrisRound); }

void CTr_IrisRound::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("IrisRound", a, b, progress, params, dst);
}
