/*
 * Binds this tool to the renderer entry "BandSlide", from which the constructor takes its options
 * and Execute its drawing.
 */
#include "transitions/builtin/Tr_BandSlide.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_BandSlide, CTransitionTool)

CTr_BandSlide::CTr_BandSlide() { DeclareBuiltIn("BandSlide", kIdsTrBandSlide); }

void CTr_BandSlide::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("BandSlide", a, b, progress, params, dst);
}
