#include "media/GaussBlur.h"

#include "media/BlurLines.h"
#include "media/BlurRecursion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

void GaussBlurCoefficients(double nPlus[5], double nMinus[5], double dPlus[5], double dMinus[5],
                           double bdPlus[5], double bdMinus[5], double sigma)
{
    const double div = std::sqrt(2 * M_PI) * sigma;
    const double x0 = -1.783 / sigma, x1 = -1.723 / sigma, x2 = 0.6318 / sigma, x3 = 1.997 / sigma;
    const double x4 = 1.6803 / div, x5 = 3.735 / div, x6 = -0.6803 / div, x7 = -0.2598 / div;

    nPlus[0] = x4 + x6;
    nPlus[1] = std::exp(x1) * (x7 * std::sin(x3) - (x6 + 2 * x4) * std::cos(x3)) +
               std::exp(x0) * (x5 * std::sin(x2) - (2 * x6 + x4) * std::cos(x2));
    nPlus[2] = 2 * std::exp(x0 + x1) *
                   ((x4 + x6) * std::cos(x3) * std::cos(x2) - x5 * std::cos(x3) * std::sin(x2) -
                    x7 * std::cos(x2) * std::sin(x3)) +
               x6 * std::exp(2 * x0) + x4 * std::exp(2 * x1);
    nPlus[3] = std::exp(x1 + 2 * x0) * (x7 * std::sin(x3) - x6 * std::cos(x3)) +
               std::exp(x0 + 2 * x1) * (x5 * std::sin(x2) - x4 * std::cos(x2));
    nPlus[4] = 0;

    dPlus[0] = 0;
    dPlus[1] = -2 * std::exp(x1) * std::cos(x3) - 2 * std::exp(x0) * std::cos(x2);
    dPlus[2] = 4 * std::cos(x3) * std::cos(x2) * std::exp(x0 + x1) + std::exp(2 * x1) + std::exp(2 * x0);
    dPlus[3] = -2 * std::cos(x2) * std::exp(x0 + 2 * x1) - 2 * std::cos(x3) * std::exp(x1 + 2 * x0);
    dPlus[4] = std::exp(2 * x0 + 2 * x1);

    nMinus[0] = 0;
    for (int i = 1; i < 5; ++i) nMinus[i] = nPlus[i] - dPlus[i] * nPlus[0];
    for (int i = 0; i < 5; ++i) dMinus[i] = dPlus[i];

    double sumNPlus = 0, sumNMinus = 0, sumD = 0;
    for (int i = 0; i < 5; ++i) {
        sumNPlus += nPlus[i];
        sumNMinus += nMinus[i];
        sumD += dPlus[i];
    }
    const double a = sumNPlus / (1 + sumD);
    const double b = sumNMinus / (1 + sumD);
    for (int i = 0; i < 5; ++i) {
        bdPlus[i] = dPlus[i] * a;
        bdMinus[i] = dMinus[i] * b;
    }
}

namespace {
using Coefficients = BlurCoefficients;

// False for a radius of 0 (sizes 0 and -1: nothing to blur) or a size that
// gives no usable sigma.
bool CoefficientsForSize(double size, Coefficients& c)
{
    const double r = size == 0 ? 0 : std::fabs(size + 1);
    if (!(r > 0) || !std::isfinite(r)) return false;
    const double sigma = std::sqrt(-r * r / (2 * std::log(1.0 / 255)));
    GaussBlurCoefficients(c.nPlus, c.nMinus, c.dPlus, c.dMinus, c.bdPlus, c.bdMinus, sigma);
    return true;
}

// Working space kept by each thread from one blur to the next, so that no frame allocates.
struct BlurBuffers {
    // Starts on a cache line, so that no vector of it straddles two.
    double* Work()
    {
        return reinterpret_cast<double*>((reinterpret_cast<uintptr_t>(work.data()) + 63) & ~uintptr_t(63));
    }

    std::vector<double> work;
    std::vector<BYTE> lines;  // the groups of lines gathered side by side, one per channel
};

BlurBuffers& Buffers(size_t workSize, size_t lineBytes)
{
    thread_local BlurBuffers buffers;
    if (buffers.work.size() < workSize + 8) buffers.work.resize(workSize + 8);
    if (buffers.lines.size() < lineBytes) buffers.lines.resize(lineBytes);
    return buffers;
}

// Runs the vertical, then the horizontal pass over `channels` interleaved channels.
void Blur(int width, int height, int stride, BYTE* pixels, double size, int channels)
{
    if (!pixels || width < 1 || height < 1 || int64_t(stride) < int64_t(width) * channels) return;
    Coefficients c;
    if (!CoefficientsForSize(size, c)) return;
    const int lines = BlurLinesAtOnce();
    const int longest = std::max(width, height);
    const size_t groupBytes = size_t(longest) * size_t(lines);
    BlurBuffers& buf = Buffers(BlurWorkSize(longest, lines), groupBytes * size_t(channels));
    double* work = buf.Work();
    BYTE* groups = buf.lines.data();
    // Columns: the bytes of a row, each a line down the picture, whole groups filtered
    // where they lie; the last, narrower one through a group of its own.
    const int columns = width * channels;
    const int whole = columns / lines, rest = columns % lines;
    RunBlurRecursions(c, pixels, lines, whole, stride, height, work);
    if (rest > 0) {
        BYTE* from = pixels + ptrdiff_t(whole) * lines;
        for (int k = 0; k < height; ++k) {
            std::memcpy(groups + ptrdiff_t(k) * lines, from + ptrdiff_t(stride) * k, size_t(rest));
            std::memset(groups + ptrdiff_t(k) * lines + rest, 0, size_t(lines - rest));
        }
        RunBlurRecursions(c, groups, 0, 1, lines, height, work);
        for (int k = 0; k < height; ++k)
            std::memcpy(from + ptrdiff_t(stride) * k, groups + ptrdiff_t(k) * lines, size_t(rest));
    }
    // Rows: each channel of a block of rows, each row a line across the picture.
    const ptrdiff_t rowGroupBytes = ptrdiff_t(width) * lines;
    BYTE* channelGroups[3];
    for (int channel = 0; channel < channels; ++channel) channelGroups[channel] = groups + rowGroupBytes * channel;
    for (int top = 0; top < height; top += lines) {
        BYTE* rows = pixels + ptrdiff_t(stride) * top;
        const int lanes = std::min(lines, height - top);
        GatherBlurLines(rows, stride, channels, lanes, width, channelGroups, lines);
        RunBlurRecursions(c, groups, rowGroupBytes, channels, lines, width, work);
        ScatterBlurLines(rows, stride, channels, lanes, width, channelGroups, lines);
    }
}
}

void GaussBlurPlane(int width, int height, int stride, BYTE* plane, double size)
{
    Blur(width, height, stride, plane, size, 1);
}

void GaussBlurRgb(int width, int height, int stride, BYTE* pixels, double size)
{
    Blur(width, height, stride, pixels, size, 3);
}

void BrightenPlane(int, int height, int stride, BYTE* plane, double level)
{
    if (!plane || height < 1 || stride < 1) return;
    const double factor = level == 2 ? 1.25 : level == 4 ? 1.5 : 1.75;
    const int64_t bytes = int64_t(height) * stride;
    for (int64_t i = 0; i < bytes; ++i) plane[i] = BYTE(std::min(255.0, plane[i] * factor));
}
