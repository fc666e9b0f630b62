#pragma once
// Bottom-up 24-bit bitmap rows (blue, green, red) into the full-range BT.601 4:2:0
// planes that JPEG codes: Y = (19595 R + 38470 G + 7471 B + 32768) >> 16 per pixel, and
// Cb, Cr from the sums of each 2 x 2 block of pixels, rounded (at most 255). On an odd
// side the last column or row stands in for its missing neighbour.
#include <cstdint>

#include "platform/win/WinTypes.h"

void DibToFullRangeYuv420(const BYTE* bits, int64_t stride, int width, int height, BYTE* const planes[3],
                          const int linesize[3]);

// One block's chroma from the sums of its four pixels' channels.
inline BYTE FullRangeCb(int32_t r4, int32_t g4, int32_t b4)
{
    const int32_t v = (-11059 * r4 - 21709 * g4 + 32768 * b4 + (128 << 18) + (1 << 17)) >> 18;
    return BYTE(v > 255 ? 255 : v);
}
inline BYTE FullRangeCr(int32_t r4, int32_t g4, int32_t b4)
{
    const int32_t v = (32768 * r4 - 27439 * g4 - 5329 * b4 + (128 << 18) + (1 << 17)) >> 18;
    return BYTE(v > 255 ? 255 : v);
}
inline BYTE FullRangeY(int32_t r, int32_t g, int32_t b) { return BYTE((19595 * r + 38470 * g + 7471 * b + 32768) >> 16); }
