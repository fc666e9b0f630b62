#pragma once
#include "platform/win/WinTypes.h"

// The two recursions of the Gaussian blur over a group of lines side by side, several
// lines in one vector; every line sees exactly the operations it would see alone.

// As the blur works them out: dPlus[0], nMinus[0] and dMinus[0] are 0 and nPlus[0] is positive.
struct BlurCoefficients {
    double nPlus[5], nMinus[5], dPlus[5], dMinus[5], bdPlus[5], bdMinus[5];
};

// How many lines one group holds on this machine (at most kMaxBlurLines).
int BlurLinesAtOnce();
constexpr int kMaxBlurLines = 32;

// `in` holds n samples of `lines` lines interleaved (sample k of line j at k * lines + j);
// x, yPlus and yMinus, laid out alike, are working space; `out` receives each output
// in single precision, rounded to the nearest (halves to even) and limited to 0..255.
void RunBlurRecursions(const BlurCoefficients& c, const BYTE* in, double* x, double* yPlus, double* yMinus, BYTE* out,
                       int n, int lines);
