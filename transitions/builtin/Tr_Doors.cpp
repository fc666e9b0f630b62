/*
 * Gets its options from the "Doors" renderer when constructed and passes every Execute call on to
 * it.
 */
#include "transitions/builtin/Tr_Doors.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Doors, CTransitionExt)

CTr_Doors::CTr_Doors() { DeclareBuiltIn("Doors", kIdsTrDoors); }

void CTr_Doors::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Doors", a, b, progress, params, dst);
}
