#pragma once
// Frames a second as a fraction, from the duration of one frame in 100-nanosecond
// units: the NTSC rates come out exact, every other within 16 bits (MPEG-4 Part 2
// takes no larger time base).
#include <cstdint>

struct FrameRate {
    int num;
    int den;
};

FrameRate FrameRateOfDuration(int64_t frameDuration);
// 25 frames a second, or 29.97 (the duration rounds either way).
bool IsPalDuration(int64_t frameDuration);
bool IsNtscDuration(int64_t frameDuration);
