#pragma once
// The median tool's small windows for one row, many bytes at a time where the machine allows:
// each output byte is the median of its window's samples, found bit by bit from the top as
// the largest value with at most `half` samples below it.
#include <cstdint>

// rows[r] are the window's rows of bytes with the sign bit flipped (b ^ 0x80), padded so that
// byte i + t * step (t = 0 .. taps - 1) is the sample t - taps / 2 pixels from output byte i,
// and readable up to MedianRowPadding() bytes past the last output byte's window. out receives
// `bytes` values and may be written up to MedianRowPadding() bytes further. taps * rows is
// at most kMedianRowMaxArea, so every count fits in a byte; taps is odd, 3 to
// kMedianRowMaxTaps.
struct MedianRowArgs {
    const int8_t* const* rows;
    int rowCount;
    int taps;
    int step;
    int bytes;
    int half;
    uint8_t* out;
};

constexpr int kMedianRowMaxArea = 255;
constexpr int kMedianRowMaxTaps = 15;

int MedianRowPadding();
void MedianWindowRow(const MedianRowArgs& args);
