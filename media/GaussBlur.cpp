#include "media/GaussBlur.h"

#include "media/BlurRecursion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// Samples and outputs of one group of lines, interleaved, sized once per blur call.
struct LineBuffers {
    LineBuffers(size_t n, int lines)
        : lines(lines), in(n * size_t(lines)), out(in.size()), x(in.size()), yPlus(in.size()), yMinus(in.size())
    {
    }
    int lines;
    std::vector<BYTE> in, out;
    std::vector<double> x, yPlus, yMinus;
};

// Copies the bytes of one sample of a whole group with a size known when compiled.
inline void CopyLanes(BYTE* to, const BYTE* from, int lanes, int lines)
{
    if (lanes == lines && lines == 16)
        std::memcpy(to, from, 16);
    else if (lanes == lines && lines == 32)
        std::memcpy(to, from, 32);
    else
        std::memcpy(to, from, size_t(lanes));
}

// Filters in place the `lanes` lines of n samples starting at `starts`, samples
// `step` bytes apart. Unused lanes run on zeros and are dropped.
void FilterLines(const Coefficients& c, BYTE* const* starts, int lanes, ptrdiff_t step, int n, LineBuffers& buf)
{
    const int lines = buf.lines;
    BYTE* in = buf.in.data();
    const BYTE* out = buf.out.data();
    // Lines that start side by side (the columns) move a row of bytes at a time.
    const bool adjacent = starts[lanes - 1] == starts[0] + (lanes - 1);
    if (lanes < lines) std::fill(buf.in.begin(), buf.in.end(), BYTE(0));
    if (adjacent) {
        for (int k = 0; k < n; ++k, in += lines) CopyLanes(in, starts[0] + step * k, lanes, lines);
    } else {
        // One line at a time: its samples go `lines` apart.
        for (int j = 0; j < lanes; ++j) {
            const BYTE* from = starts[j];
            for (int k = 0; k < n; ++k) in[size_t(k) * size_t(lines) + size_t(j)] = from[step * k];
        }
    }
    RunBlurRecursions(c, buf.in.data(), buf.x.data(), buf.yPlus.data(), buf.yMinus.data(), buf.out.data(), n, lines);
    if (adjacent) {
        for (int k = 0; k < n; ++k, out += lines) CopyLanes(starts[0] + step * k, out, lanes, lines);
    } else {
        for (int j = 0; j < lanes; ++j) {
            BYTE* to = starts[j];
            for (int k = 0; k < n; ++k) to[step * k] = out[size_t(k) * size_t(lines) + size_t(j)];
        }
    }
}

// Runs the vertical, then the horizontal pass over `channels` interleaved channels.
void Blur(int width, int height, int stride, BYTE* pixels, double size, int channels)
{
    if (!pixels || width < 1 || height < 1 || int64_t(stride) < int64_t(width) * channels) return;
    Coefficients c;
    if (!CoefficientsForSize(size, c)) return;
    const int lines = BlurLinesAtOnce();
    LineBuffers buf(size_t(std::max(width, height)), lines);
    BYTE* starts[kMaxBlurLines];
    // Columns: the bytes of a row, each a line down the picture.
    const int columns = width * channels;
    for (int first = 0; first < columns; first += lines) {
        const int lanes = std::min(lines, columns - first);
        for (int j = 0; j < lanes; ++j) starts[j] = pixels + first + j;
        FilterLines(c, starts, lanes, stride, height, buf);
    }
    // Rows: each channel of a row a line across the picture.
    const int64_t rows = int64_t(height) * channels;
    for (int64_t first = 0; first < rows; first += lines) {
        const int lanes = int(std::min<int64_t>(lines, rows - first));
        for (int j = 0; j < lanes; ++j) {
            const int64_t line = first + j;
            starts[j] = pixels + ptrdiff_t(stride) * (line / channels) + line % channels;
        }
        FilterLines(c, starts, lanes, channels, width, buf);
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
