/*
 * Gives CTransitionExt its runtime class record, with CTransitionTool as base.
 */
#include "transitions/builtin/TransitionExt.h"

IMPLEMENT_DYNCREATE(CTransitionExt, CTransitionTool)
