#pragma once
// Recursive Gaussian blur (Deriche's fourth-order approximation) of an 8-bit
// plane and of 24-bit pixel rows, and the fixed brightening of a plane: the
// keying, the transition tool and the text shadows soften masks with them.
#include "platform/win/WinTypes.h"

// Coefficients for standard deviation `sigma`: causal and anti-causal numerators,
// the denominators (the same for both directions) and the border factors.
void GaussBlurCoefficients(double nPlus[5], double nMinus[5], double dPlus[5], double dMinus[5],
                           double bdPlus[5], double bdMinus[5], double sigma);

// Blur in place, first down the columns, then along the rows. The radius is
// |size + 1|, but 0 for a size of 0; a radius of 0 leaves the pixels as they are.
void GaussBlurPlane(int width, int height, int stride, BYTE* plane, double size);
// The same on each channel of blue-green-red triples.
void GaussBlurRgb(int width, int height, int stride, BYTE* pixels, double size);

// Multiplies every byte of height x stride by 1.25 (level 2), 1.5 (level 4)
// or 1.75 (any other level), saturated at 255.
void BrightenPlane(int width, int height, int stride, BYTE* plane, double level);
