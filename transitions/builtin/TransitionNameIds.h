/*
 * Assigns one consecutive string number to each built-in transition's name.
 */
#pragma once
// String numbers of the built-in transitions' names, in class order.
#include "platform/win/WinTypes.h"

enum TransitionNameId : UINT {
    // Later names count up from here: kIdsTrWipe is 61407, kIdsTrSlidingBoxes 61421. Inserting a
    // name renumbers those after it.
    kIdsTrCrossfade = 61400,
    kIdsTrBandSlide,
    kIdsTrIrisSquare,
    kIdsTrSpin,
    kIdsTrCrossStretch,
    kIdsTrSlide,
    kIdsTrStretch,
    kIdsTrWipe,
    kIdsTrSwap,
    kIdsTrCenterSplit,
    kIdsTrSplit,
    kIdsTrBarnDoors,
    kIdsTrVenetianBlinds,
    kIdsTrSwingIn,
    kIdsTrDoors,
    kIdsTrSpinAway,
    kIdsTrSwingOut,
    kIdsTrCubeSpin,
    kIdsTrIrisRound,
    kIdsTrFunnel,
    kIdsTrRollAway,
    kIdsTrSlidingBoxes,
};
