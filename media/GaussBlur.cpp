#include "media/GaussBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
struct Coefficients {
    double nPlus[5], nMinus[5], dPlus[5], dMinus[5], bdPlus[5], bdMinus[5];
};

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

// Line buffers of one blur call, sized once for the longer side.
struct LineBuffers {
    explicit LineBuffers(size_t n) : yPlus(n), yMinus(n), in(n), out(n) {}
    std::vector<double> yPlus, yMinus;
    std::vector<BYTE> in, out;
};

// Filters the n samples at `p`, `step` bytes apart, in place.
void FilterLine(const Coefficients& c, BYTE* p, ptrdiff_t step, int n, LineBuffers& buf)
{
    BYTE* x = buf.in.data();
    double* yp = buf.yPlus.data();
    double* ym = buf.yMinus.data();
    for (int k = 0; k < n; ++k) x[k] = p[step * k];
    std::fill_n(yp, n, 0.0);
    std::fill_n(ym, n, 0.0);
    const double iPlus = x[0], iMinus = x[n - 1];
    for (int k = 0; k < n; ++k) {
        const int t = std::min(k, 4);
        const int m = n - 1 - k;
        for (int i = 0; i <= t; ++i) {
            yp[k] += c.nPlus[i] * x[k - i] - c.dPlus[i] * yp[k - i];
            ym[m] += c.nMinus[i] * x[m + i] - c.dMinus[i] * ym[m + i];
        }
        // Samples beyond the ends continue the end sample, outputs their steady state.
        for (int j = t + 1; j <= 4; ++j) {
            yp[k] += (c.nPlus[j] - c.bdPlus[j]) * iPlus;
            ym[m] += (c.nMinus[j] - c.bdMinus[j]) * iMinus;
        }
    }
    BYTE* out = buf.out.data();
    for (int k = 0; k < n; ++k) {
        const float v = std::nearbyint(float(yp[k] + ym[k]));
        out[k] = BYTE(std::clamp(v, 0.0f, 255.0f));
    }
    for (int k = 0; k < n; ++k) p[step * k] = out[k];
}

// Runs the vertical, then the horizontal pass over `channels` interleaved channels.
void Blur(int width, int height, int stride, BYTE* pixels, double size, int channels)
{
    if (!pixels || width < 1 || height < 1 || int64_t(stride) < int64_t(width) * channels) return;
    Coefficients c;
    if (!CoefficientsForSize(size, c)) return;
    LineBuffers buf(size_t(std::max(width, height)) + 8);
    for (int col = 0; col < width; ++col)
        for (int ch = 0; ch < channels; ++ch)
            FilterLine(c, pixels + ptrdiff_t(col) * channels + ch, stride, height, buf);
    for (int row = 0; row < height; ++row)
        for (int ch = 0; ch < channels; ++ch)
            FilterLine(c, pixels + ptrdiff_t(stride) * row + ch, channels, width, buf);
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
