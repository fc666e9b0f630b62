#pragma once
// Runs a test body once on every SIMD instruction set that the build holds and this
// machine runs, so that each of the runtime-dispatched pixel loops is held to the same
// bytes, then returns to the machine's own choice.
#include <gtest/gtest.h>

#include "hwy/targets.h"

template <class Body>
void ForEachSimdTarget(Body body)
{
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(hwy::TargetName(target));
        body();
    }
    hwy::SetSupportedTargetsForTest(0);
}
