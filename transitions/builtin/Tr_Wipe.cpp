/*
 * Registers Wipe for creation at run time and passes each frame, unaltered, to ExecuteBuiltIn
 * under the key "Wipe".
 */
#include "transitions/builtin/Tr_Wipe.h"

#include "transitions/builtin/TransitionNameIds.h"

IMPLEMENT_DYNCREATE(CTr_Wipe, CTransitionExt)

CTr_Wipe::CTr_Wipe() { DeclareBuiltIn("Wipe", kIdsTrWipe); }

void CTr_Wipe::Execute(CImage* a, CImage* b, int progress, const CTransitionParameters& params, CImage* dst)
{
    ExecuteBuiltIn("Wipe", a, b, progress, params, dst);
}
