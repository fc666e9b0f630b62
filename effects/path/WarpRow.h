#pragma once
// The warp along one frame row, several pixels at a time: first the source
// coordinates, then the bilinear samples of the pixels wholly inside the mask.
// Each edge distance is |base + x * ey| / len; u = w * d0 / (d0 + d1) and
// v = h * d3 / (d2 + d3), with the same double operations in the same order as
// the pixel-by-pixel form, so every coordinate is bit for bit the same.
#include <cstdint>

#include "platform/win/WinTypes.h"

struct WarpRowMap {
    double base[4];  // each distance's numerator at x = 0, a whole number below 2^53
    double ey[4];
    double len[4];
    bool horizontal, vertical;
    double w, h;
};

// Fills u[x] and v[x] for x from x0 up to the last whole vector before x1 and
// returns where it stopped; the caller maps the rest. Numerators must stay whole
// numbers below 2^53 over the row (see WarpRowExact).
int MapWarpRow(const WarpRowMap& map, int x0, int x1, double* u, double* v);

// True when base + x * ey stays below 2^53 in magnitude for x in 0..width, so the
// double sums are exact.
bool WarpRowExact(const int64_t base[4], const int64_t ey[4], int width);

// The picture and planes the warp reads: bottom-up rows, the last row repeated after
// them (every sample reads the row below), each buffer followed by at least 5 readable
// bytes (a pixel's samples are fetched eight bytes at a time).
struct WarpSource {
    const BYTE* bits;
    int stride, w, h;
    const BYTE* mask;   // the old planes, or null
    const BYTE* scale;
    int planeStride;
    // The byte every pixel of a plane holds, or -1: the four weights of a sample add up to
    // 225, so a sample of a uniform plane is that byte.
    int uniformMask = -1, uniformScale = -1;
};

// Bilinear samples, as Fixed and the rounding table give them, for the pixels from x0
// on of a row whose mask bytes are all 0 up to x1: the pixel at outRow + 3 x, plane
// bytes at maskRow[x] and scaleRow[x] when the source has those planes. Stops before
// the first whole vector that reaches x1 or holds a position beyond the picture (at once
// on a machine without vectors), and returns where it stopped.
int SampleWarpRow(const WarpSource& source, const double* u, const double* v, int x0, int x1, BYTE* outRow,
                  BYTE* maskRow, BYTE* scaleRow);
