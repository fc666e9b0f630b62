/*
 * Leaves options and drawing to the "SwingIn" renderer; the class itself adds just the key and
 * name id.
 */
#include "transitions/builtin/Tr_SwingIn.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_SwingIn, CTransitionExt)

CTr_SwingIn::CTr_SwingIn() { DeclareBuiltIn("SwingIn", kIdsTrSwingIn); }

void CTr_SwingIn::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("SwingIn", a, b, progress, params, dst);
}
