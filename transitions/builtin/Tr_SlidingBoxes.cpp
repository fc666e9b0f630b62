/*
 * Attaches the tool to the "SlidingBoxes" renderer; the key selects the renderer, while the string
 * id only supplies the displayed name.
 */
#include "transitions/builtin/Tr_SlidingBoxes.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_SlidingBoxes, CTransitionExt)

CTr_SlidingBoxes::CTr_SlidingBoxes() { DeclareBuiltIn("SlidingBoxes", kIdsTrSlidingBoxes); }

void CTr_SlidingBoxes::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("SlidingBoxes", a, b, progress, params, dst);
}
