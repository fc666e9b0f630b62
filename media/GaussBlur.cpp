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

// Lines are filtered kLanes at a time, their samples interleaved, so that the
// recursions of neighbouring lines run side by side; each line still sees exactly
// the operations it would see alone.
constexpr int kLanes = 8;

// Samples and outputs of one group of lines, sized once per blur call.
struct LineBuffers {
    explicit LineBuffers(size_t n) : x(n * kLanes), yPlus(n * kLanes), yMinus(n * kLanes) {}
    std::vector<double> x, yPlus, yMinus;
};

// Output k of the forward and output m of the backward recursion of every lane;
// `inside` of the four older terms lie within the line, the others continue the
// end sample and its steady state.
template <int inside>
inline void Recur(const Coefficients& c, const double* x, double* yp, double* ym, int k, int m, const double* iPlus,
                  const double* iMinus)
{
    double a[kLanes] = {}, b[kLanes] = {};
    for (int i = 0; i <= inside; ++i) {
        const double* xp = x + ptrdiff_t(k - i) * kLanes;
        const double* xm = x + ptrdiff_t(m + i) * kLanes;
        const double* yo = yp + ptrdiff_t(k - i) * kLanes;
        const double* zo = ym + ptrdiff_t(m + i) * kLanes;
        for (int j = 0; j < kLanes; ++j) {
            // Term 0 meets the output itself, still 0.
            a[j] += c.nPlus[i] * xp[j] - c.dPlus[i] * (i == 0 ? a[j] : yo[j]);
            b[j] += c.nMinus[i] * xm[j] - c.dMinus[i] * (i == 0 ? b[j] : zo[j]);
        }
    }
    for (int i = inside + 1; i <= 4; ++i)
        for (int j = 0; j < kLanes; ++j) {
            a[j] += (c.nPlus[i] - c.bdPlus[i]) * iPlus[j];
            b[j] += (c.nMinus[i] - c.bdMinus[i]) * iMinus[j];
        }
    std::copy(a, a + kLanes, yp + ptrdiff_t(k) * kLanes);
    std::copy(b, b + kLanes, ym + ptrdiff_t(m) * kLanes);
}

// nearbyint, then limited to 0..255: adding and taking away 2^23 leaves a float
// in 0..255 rounded to the nearest, halves to even, without a call into libm.
inline BYTE RoundToByte(float v)
{
    const float limited = std::clamp(v, 0.0f, 255.0f);
    return BYTE((limited + 8388608.0f) - 8388608.0f);
}

// Filters in place the `lanes` lines of n samples starting at `starts`, samples
// `step` bytes apart. Unused lanes run on zeros and are dropped.
void FilterLines(const Coefficients& c, BYTE* const* starts, int lanes, ptrdiff_t step, int n, LineBuffers& buf)
{
    double* x = buf.x.data();
    double* yp = buf.yPlus.data();
    double* ym = buf.yMinus.data();
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < kLanes; ++j) x[ptrdiff_t(k) * kLanes + j] = j < lanes ? starts[j][step * k] : 0;
    const double* iPlus = x;
    const double* iMinus = x + ptrdiff_t(n - 1) * kLanes;
    for (int k = 0; k < n; ++k) {
        const int m = n - 1 - k;
        switch (std::min(k, 4)) {
        case 0: Recur<0>(c, x, yp, ym, k, m, iPlus, iMinus); break;
        case 1: Recur<1>(c, x, yp, ym, k, m, iPlus, iMinus); break;
        case 2: Recur<2>(c, x, yp, ym, k, m, iPlus, iMinus); break;
        case 3: Recur<3>(c, x, yp, ym, k, m, iPlus, iMinus); break;
        default: Recur<4>(c, x, yp, ym, k, m, iPlus, iMinus); break;
        }
    }
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < lanes; ++j) {
            const ptrdiff_t s = ptrdiff_t(k) * kLanes + j;
            starts[j][step * k] = RoundToByte(float(yp[s] + ym[s]));
        }
}

// Runs the vertical, then the horizontal pass over `channels` interleaved channels.
void Blur(int width, int height, int stride, BYTE* pixels, double size, int channels)
{
    if (!pixels || width < 1 || height < 1 || int64_t(stride) < int64_t(width) * channels) return;
    Coefficients c;
    if (!CoefficientsForSize(size, c)) return;
    LineBuffers buf(size_t(std::max(width, height)));
    BYTE* starts[kLanes];
    // Columns: the bytes of a row, each a line down the picture.
    const int columns = width * channels;
    for (int first = 0; first < columns; first += kLanes) {
        const int lanes = std::min(kLanes, columns - first);
        for (int j = 0; j < lanes; ++j) starts[j] = pixels + first + j;
        FilterLines(c, starts, lanes, stride, height, buf);
    }
    // Rows: each channel of a row a line across the picture.
    const int64_t rows = int64_t(height) * channels;
    for (int64_t first = 0; first < rows; first += kLanes) {
        const int lanes = int(std::min<int64_t>(kLanes, rows - first));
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
