#pragma once
// The two exports of a transition module, both with the C calling convention.
#include <cstdint>

#include "transitions/render/TransitionParamBlock.h"

// Fills the whole block: the tool's name, the defaults and the supported flags.
using TransitionGetParamsFn = void (*)(TransitionParamBlock* block);
// Writes the whole destination (24-bit rows padded to 4 bytes, bottom-up, all three
// frames width x height) for progress 0..10000; marks its moving edge in `mask` (one
// byte a pixel, rows padded to 4) when the mask is given.
using TransitionExecuteFn = void (*)(int32_t width, int32_t height, const uint8_t* a, const uint8_t* b,
                                     int32_t progress, const TransitionParamBlock* block, uint8_t* dst,
                                     uint8_t* mask);

constexpr const char kGetParamsExport[] = "GetParams";
constexpr const char kExecuteExport[] = "Execute";
