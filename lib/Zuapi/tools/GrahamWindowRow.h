#pragma once
// The graham tool's window sums for one row of pixels, several pixels at a time where the
// machine allows: of the window's samples whose brightness is within `close` of the pixel's,
// the count and each channel's sum.
#include <cstdint>

// Planes are rows of 16-bit values, each padded so that column x + t (t = 0 .. taps - 1) of a
// padded row is the sample t - taps / 2 columns from pixel x, and readable up to
// GrahamRowPadding() values past the last pixel's window. luma[r] and chan[c][r] are the
// window's rows; centre the pixels' own brightness. count and sums[c] receive `width` values,
// and may be written up to GrahamRowPadding() values further. taps * rows is at most 128,
// so every sum fits.
struct GrahamRowArgs {
    const int16_t* const* luma;
    const int16_t* const* chan[3];
    int channels;
    int rows;
    int taps;
    const int16_t* centre;
    int width;
    int close;
    int16_t* count;
    int16_t* sums[3];
};

constexpr int kGrahamRowMaxArea = 128;

int GrahamRowPadding();
void GrahamWindowRow(const GrahamRowArgs& args);
