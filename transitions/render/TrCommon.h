#pragma once
// What every renderer needs besides drawing: the limits applied to stored values, the
// band layout, the declared block and the two ends of the course.
#include "transitions/render/TrBands.h"
#include "transitions/render/TrFrame.h"
#include "transitions/render/TransitionParamBlock.h"

#include <cstdint>

inline int TrClamp(int64_t v, int lo, int hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }
inline int TrClampProgress(int progress) { return TrClamp(progress, 0, 10000); }
// v x P: (v x progress) / 10000, truncated toward zero.
inline int TrScale(int64_t v, int progress) { return static_cast<int>(v * progress / 10000); }
// v x (1 - P).
inline int TrScaleRest(int64_t v, int progress) { return static_cast<int>(v * (10000 - progress) / 10000); }
inline bool TrSideways(int angle) { return angle == 90 || angle == 270; }
uint32_t TrIsqrt(uint64_t v);

// A stored count limited to the maximum, then to at least `least`, then to the extent.
int TrLimitCount(int value, int maximum, int least, int extent);

// The start point in frame pixels: x across, y up from the bottom row.
void TrStartPoint(const TransitionParamBlock& block, int w, int h, int* cx, int* cy);

// Clamps the progress; true when the frame is done: unusable frames draw nothing,
// progress 0 copies A and 10000 copies B.
bool TrBegin(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int& progress);

enum TrDeclaredFlags : unsigned {
  kDeclStartPoint = 1, kDeclAngle = 2, kDeclAngle45 = 4, kDeclPushOut = 8,
  kDeclBorder = 16, kDeclSmoothing = 32
};
// A whole block: defaults, the name, the supported flags and a custom count "Bands"
// when maximum is not 0.
void TrDeclareBlock(TransitionParamBlock& block, const char* name, unsigned flags,
                    int bands = 0, int maximum = 0);
