#pragma once
#include <cstddef>

#include "platform/win/WinTypes.h"

// The two recursions of the Gaussian blur over a group of lines side by side, several
// lines in one vector; every line sees exactly the operations it would see alone.

// As the blur works them out: dPlus[0], nMinus[0] and dMinus[0] are 0 and nPlus[0] is positive.
struct BlurCoefficients {
    double nPlus[5], nMinus[5], dPlus[5], dMinus[5], bdPlus[5], bdMinus[5];
};

// How many lines one group holds on this machine.
int BlurLinesAtOnce();

// Doubles of working space RunBlurRecursions needs for lines of n samples.
size_t BlurWorkSize(int n, int lines);

// Filters in place `count` groups of BlurLinesAtOnce() lines of n samples each, group g
// starting `apart` bytes after group g - 1 at `first`: sample k of line j is the byte at
// k * step + j of its group. Each output is taken in single precision, rounded to the
// nearest (halves to even) and limited to 0..255. `work` holds BlurWorkSize doubles.
void RunBlurRecursions(const BlurCoefficients& c, BYTE* first, ptrdiff_t apart, int count, ptrdiff_t step, int n,
                       double* work);
