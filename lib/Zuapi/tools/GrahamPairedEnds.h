#pragma once
// The graham tool's larger windows: of the window's samples whose brightness is within `close`
// of the pixel's own, the rounded mean of each channel, from per-column brightness histograms
// whose bins carry the count and the channel sums of their samples. Edge pixels repeat outside
// the image; an 8-bit image's only channel is its brightness.
#include "lib/Zuapi/tools/ToolSupport.h"

#include <vector>

// luma holds the brightness of src's pixels, rows of src.width bytes. src and dst must not overlap.
void GrahamPairedEnds(const ToolImageView& src, const std::vector<BYTE>& luma, ToolImageView& dst,
    hosttools::ToolWindow window, int close);
