#pragma once
// The flat 240-byte block that crosses into a transition module: "GetParams" fills one,
// "Execute" receives one with every frame. Little-endian, no padding, every byte fixed.
#include <cstddef>
#include <cstdint>

struct TransitionParamBlock {
  // Positions of the 25 numbered fields in `fields` (field n at index n - 1).
  enum Field {
    kStartPercent, kEndPercent,
    kStartPointUsed, kStartPointX, kStartPointY,
    kEndPointUsed, kEndPointX, kEndPointY,
    kBorderSupported, kColorBorder, kBorderSize, kBorderColor,
    kAngleSupported, kAngle45Steps, kAngle,
    kPushOutSupported, kPushOut, kReverse, kShowActualSources,
    kReserved1, kReserved2, kReserved3,
    kSmoothingSupported, kSmoothing, kCustomCountSupported,
    kFieldCount
  };

  int32_t size;            // 240
  char name[64];           // zero-terminated, at most 63 characters
  int32_t fields[kFieldCount];
  char label[64];          // custom count caption, zero-terminated
  int32_t customValue;
  int32_t customMaximum;

  int32_t& operator[](Field f) { return fields[f]; }
  int32_t operator[](Field f) const { return fields[f]; }
};

static_assert(sizeof(TransitionParamBlock) == 240, "the block is 240 bytes");
static_assert(offsetof(TransitionParamBlock, name) == 4);
static_assert(offsetof(TransitionParamBlock, fields) == 68);
static_assert(offsetof(TransitionParamBlock, label) == 168);
static_assert(offsetof(TransitionParamBlock, customValue) == 232);
static_assert(offsetof(TransitionParamBlock, customMaximum) == 236);
