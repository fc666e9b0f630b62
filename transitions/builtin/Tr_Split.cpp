/*
 * Pairs the tool with the "Split" renderer, which must be in the table for Execute to draw.
 */
#include "transitions/builtin/Tr_Split.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Split, CTransitionExt)

CTr_Split::CTr_Split() { DeclareBuiltIn("Split", kIdsTrSplit); }

void CTr_Split::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Split", a, b, progress, params, dst);
}
