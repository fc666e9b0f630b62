/*
 * Looks up the "SwingOut" renderer by key, once to declare the options and again for each Execute
 * call.
 */
#include "transitions/builtin/Tr_SwingOut.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_SwingOut, CTransitionExt)

CTr_SwingOut::CTr_SwingOut() { DeclareBuiltIn("SwingOut", kIdsTrSwingOut); }

void CTr_SwingOut::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("SwingOut", a, b, progress, params, dst);
}
