/*
 * Pairs each built-in transition's base name with its runtime class record and hands the constant
 * array out as a pointer and a length. The rows hold the same base names in the same order as
 * kRenderers in RenderTable.cpp, so one index means the same transition in both. A new transition
 * therefore needs its include, its row here, a renderer entry and a name id, all at the same
 * position.
 */
#include "transitions/builtin/TransitionClasses.h"

#include <iterator>

#include "transitions/builtin/Tr_Crossfade.h"
#include "transitions/builtin/Tr_BandSlide.h"
#include "transitions/builtin/Tr_IrisSquare.h"
#include "transitions/builtin/Tr_Spin.h"
#include "transitions/builtin/Tr_CrossStretch.h"
#include "transitions/builtin/Tr_Slide.h"
#include "transitions/builtin/Tr_Stretch.h"
#include "transitions/builtin/Tr_Wipe.h"
#include "transitions/builtin/Tr_Swap.h"
#include "transitions/builtin/Tr_CenterSplit.h"
#include "transitions/builtin/Tr_Split.h"
#include "transitions/builtin/Tr_BarnDoors.h"
#include "transitions/builtin/Tr_VenetianBlinds.h"
#include "transitions/builtin/Tr_SwingIn.h"
#include "transitions/builtin/Tr_Doors.h"
#include "transitions/builtin/Tr_SpinAway.h"
#include "transitions/builtin/Tr_SwingOut.h"
#include "transitions/builtin/Tr_CubeSpin.h"
#include "transitions/builtin/Tr_IrisRound.h"
#include "transitions/builtin/Tr_Funnel.h"
#include "transitions/builtin/Tr_RollAway.h"
#include "transitions/builtin/Tr_SlidingBoxes.h"

namespace {
// Order matters: Wipe is at index 7 here, at index 7 in kRenderers, and its name id is 61400 + 7.
const TransitionClass kClasses[] = {
    {"Crossfade", RUNTIME_CLASS(CTr_Crossfade)},
    {"BandSlide", RUNTIME_CLASS(CTr_BandSlide)},
    {"IrisSquare", RUNTIME_CLASS(CTr_IrisSquare)},
    {"Spin", RUNTIME_CLASS(CTr_Spin)},
    {"CrossStretch", RUNTIME_CLASS(CTr_CrossStretch)},
    {"Slide", RUNTIME_CLASS(CTr_Slide)},
    {"Stretch", RUNTIME_CLASS(CTr_Stretch)},
    {"Wipe", RUNTIME_CLASS(CTr_Wipe)},
    {"Swap", RUNTIME_CLASS(CTr_Swap)},
    {"CenterSplit", RUNTIME_CLASS(CTr_CenterSplit)},
    {"Split", RUNTIME_CLASS(CTr_Split)},
    {"BarnDoors", RUNTIME_CLASS(CTr_BarnDoors)},
    {"VenetianBlinds", RUNTIME_CLASS(CTr_VenetianBlinds)},
    {"SwingIn", RUNTIME_CLASS(CTr_SwingIn)},
    {"Doors", RUNTIME_CLASS(CTr_Doors)},
    {"SpinAway", RUNTIME_CLASS(CTr_SpinAway)},
    {"SwingOut", RUNTIME_CLASS(CTr_SwingOut)},
    {"CubeSpin", RUNTIME_CLASS(CTr_CubeSpin)},
    {"IrisRound", RUNTIME_CLASS(CTr_IrisRound)},
    {"Funnel", RUNTIME_CLASS(CTr_Funnel)},
    {"RollAway", RUNTIME_CLASS(CTr_RollAway)},
    {"SlidingBoxes", RUNTIME_CLASS(CTr_SlidingBoxes)},
};
}

// The array is static and constant, so the caller must not free it. A null count is allowed when
// only the pointer is wanted; the length follows the rows by itself.
const TransitionClass* TransitionClasses(int* count)
{
    if (count) *count = int(std::size(kClasses));
    return kClasses;
}
