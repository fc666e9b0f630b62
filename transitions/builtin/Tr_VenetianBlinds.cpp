/*
 * Reads its options from the "VenetianBlinds" renderer and draws through it; a key changed in one
 * place would separate the two.
 */
#include "transitions/builtin/Tr_VenetianBlinds.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_VenetianBlinds, CTransitionExt)

CTr_VenetianBlinds::CTr_VenetianBlinds() { DeclareBuiltIn("VenetianBlinds", kIdsTrVenetianBlinds); }

void CTr_VenetianBlinds::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("VenetianBlinds", a, b, progress, params, dst);
}
