#pragma once
#include <cstddef>

#include "platform/win/WinTypes.h"

// Moves the rows of a picture into lines side by side for the blur's recursions and back.

// Copies `lanes` (at most `lines`) rows of n pixels of `channels` interleaved channels,
// starting at `first`, rows `stride` bytes apart, into one group per channel: sample k of
// row j goes to groups[channel][k * lines + j]. Lanes past `lanes` are set to 0.
void GatherBlurLines(const BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, BYTE* const* groups,
                     int lines);

// The reverse: writes the rows back from their groups, and nothing past each row's n pixels.
void ScatterBlurLines(BYTE* first, ptrdiff_t stride, int channels, int lanes, int n, const BYTE* const* groups,
                      int lines);
