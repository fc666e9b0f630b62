#pragma once
// The facetted tool's output row, several pixels at a time where the machine allows: of the
// four quadrants meeting at each pixel, the first of the least spread gives its mean colour.
#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

// spreadUp[x0] and spreadLo[x0] are the spreads of the upper and lower boxes starting at padded
// column x0; up[c] and lo[c] the prefix rows of channel c's column sums (entry px holds the
// columns before padded column px), so a box's sum is entries rx + 1 apart. Each quadrant's
// mean is (sum + area / 2) / area. pick is scratch for `width` values.
struct FacettedRowArgs {
    const double* spreadUp;
    const double* spreadLo;
    const uint32_t* up[3];
    const uint32_t* lo[3];
    int channels;
    int rx;
    int width;
    uint32_t area;
    int32_t* pick;
    BYTE* out;
};

void FacettedRow(const FacettedRowArgs& args);

// One row of boxes: cols[k] holds the column sums of plane k (brightness, its square, then any
// channels) over the box's rows, `width` values. Plane k's prefix row goes to prefix + k * len
// (len = width + 2 * rx + 1 entries, entry px the sum of the edge-repeated columns before padded
// column px; sums wrap modulo 2^32), and the spread of the box starting at each padded column
// x0 < width + rx, area times the sum of squares less the squared sum, to spread.
struct FacettedBoxArgs {
    const uint32_t* cols[5];
    int planes;
    int width;
    int rx;
    uint32_t area;
    uint32_t* prefix;
    size_t len;
    double* spread;
};

void FacettedBoxRow(const FacettedBoxArgs& args);

// The first values of (sums[i] + area / 2) / area for i below count (sums at most 255 x area), divided
// as the row's means are; returns how many.
int FacettedMeans(const int32_t* sums, int count, uint32_t area, BYTE* out);
