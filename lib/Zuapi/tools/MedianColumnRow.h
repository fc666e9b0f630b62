#pragma once
// The median tool's tall windows, one channel at a time, from per-column histograms of the
// window's rows: 16 coarse bins (a sample's top four bits) over 16 fine blocks of 16 bins.
// Every histogram is kept as running counts (bin i counts the samples in bins 0..i), so that
// the window's running counts are sums of the columns' and the median's bin is the number of
// them that stay at most half the window. Along a row the window's coarse counts slide
// exactly; a fine block is brought up to date only when a pixel needs it, so each pixel costs
// a bounded number of bins whatever the window.
#include <cstdint>
#include <vector>

constexpr int kMedianCoarseBins = 16;
constexpr int kMedianBlockBins = 16;
constexpr int kMedianFineBins = kMedianCoarseBins * kMedianBlockBins;

// coarse holds 16 running counts a column (column x at coarse + x * 16); fine holds 256 a
// column, block b of column x at fine + x * 256 + b * 16. A column holds one window's height of
// samples, at most 255.
struct MedianColumns {
    uint8_t* coarse;
    uint8_t* fine;
    int width;
};

// Counts the samples of row `in` (bytes `step` apart) `times` times into the columns and, when
// `out` is given, drops those of row `out` once.
void MedianColumnsChange(const MedianColumns& cols, const uint8_t* in, int times, const uint8_t* out, int step);

// For one width and window: where the columns entering and leaving the window centred on each
// x lie, in bytes from the first column of the coarse and of the fine histograms.
struct MedianRowWork {
    std::vector<uint32_t> coarseIn, coarseOut, fineIn, fineOut;
    void Prepare(int width, int rx);
};

// Each of the `width` medians of a row (the value with `half` of the window's samples below
// it, columns outside the image repeating the edge ones) goes to out[x * step].
struct MedianColumnRowArgs {
    MedianColumns cols;
    int rx;
    uint32_t half;
    uint8_t* out;
    int step;
    MedianRowWork* work;
};

void MedianColumnRow(const MedianColumnRowArgs& args);
