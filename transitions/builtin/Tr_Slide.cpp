/*
 * Routes construction and drawing to the "Slide" renderer, with progress clamped on the way by
 * ExecuteBuiltIn.
 */
#include "transitions/builtin/Tr_Slide.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Slide, CTransitionExt)

CTr_Slide::CTr_Slide() { DeclareBuiltIn("Slide", kIdsTrSlide); }

void CTr_Slide::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Slide", a, b, progress, params, dst);
}
