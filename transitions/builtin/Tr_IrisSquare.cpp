/*
 * Takes options from the "IrisSquare" renderer at construction, while Execute draws with the
 * parameters its caller passes in.
 */
#include "transitions/builtin/Tr_IrisSquare.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_IrisSquare, CTransitionExt)

CTr_IrisSquare::CTr_IrisSquare() { DeclareBuiltIn("IrisSquare", kIdsTrIrisSquare); }

void CTr_IrisSquare::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("IrisSquare", a, b, progress, params, dst);
}
