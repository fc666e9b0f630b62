#pragma once
// The bilinear resampler's two steps for one destination row, many values at a time where the
// machine allows: the two source rows mixed by their vertical weights, then each destination
// pixel from its column pair of the mix, divided by 225 with rounding as SmoothTable does.
#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

// Lanes of one column's weights: its left pixel's three channels, its right pixel's, two unused.
constexpr size_t kSmoothColumnLanes = 8;

// mix[i] = (15 - fy) r0[i] + fy r1[i] for i below count.
void SmoothMixRow(const BYTE* r0, const BYTE* r1, int fy, uint16_t* mix, size_t count);

// Destination pixel i (3 bytes at out + 3 i, none written past the last) from the six mix values
// at left[i]: the three channels of its left pixel and then of its right pixel, weighed by
// weights[8 i .. 8 i + 5]; mix is readable up to kSmoothColumnLanes values past left[i].
void SmoothColumnsRow(const uint16_t* mix, const uint32_t* left, const uint16_t* weights, int count, BYTE* out);
