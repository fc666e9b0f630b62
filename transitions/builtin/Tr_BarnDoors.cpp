/*
 * Ties the tool to the "BarnDoors" renderer; the constructor and Execute must pass the same key to
 * stay matched.
 */
#include "transitions/builtin/Tr_BarnDoors.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_BarnDoors, CTransitionExt)

CTr_BarnDoors::CTr_BarnDoors() { DeclareBuiltIn("BarnDoors", kIdsTrBarnDoors); }

void CTr_BarnDoors::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("BarnDoors", a, b, progress, params, dst);
}
