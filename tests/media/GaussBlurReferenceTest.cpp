// The blurs against the recursion written line by line as first specified, byte for
// byte, on random planes and pictures of small, odd and larger sizes and strides.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "media/GaussBlur.h"
#include "support/EachSimdTarget.h"

namespace {

// One line of n samples, `step` bytes apart, through both recursions.
void ReferenceLine(BYTE* line, ptrdiff_t step, int n, const double* np, const double* nm, const double* dp,
                   const double* dm, const double* bp, const double* bm)
{
    // Both recursions read x, a copy of the input, because the line itself is overwritten at the
    // end. yp runs forwards and ym backwards.
    std::vector<double> x(static_cast<size_t>(n)), yp(x.size(), 0.0), ym(x.size(), 0.0);
    for (int k = 0; k < n; ++k) x[size_t(k)] = line[step * k];
    const double iPlus = x[0], iMinus = x[size_t(n - 1)];
    for (int k = 0; k < n; ++k) {
        // t is the number of earlier samples that exist, at most 4. m mirrors k, so one loop fills
        // yp from the start and ym from the end.
        const int t = std::min(k, 4), m = n - 1 - k;
        for (int i = 0; i <= t; ++i) {
            yp[size_t(k)] += np[i] * x[size_t(k - i)] - dp[i] * yp[size_t(k - i)];
            ym[size_t(m)] += nm[i] * x[size_t(m + i)] - dm[i] * ym[size_t(m + i)];
        }
        // Taps that reach past an end use the end sample instead. For k = 1 these are taps 2, 3
        // and 4, with bp and bm standing in for the feedback of outputs that do not exist.
        for (int j = t + 1; j <= 4; ++j) {
            yp[size_t(k)] += (np[j] - bp[j]) * iPlus;
            ym[size_t(m)] += (nm[j] - bm[j]) * iMinus;
        }
    }
    for (int k = 0; k < n; ++k) {
        // The sum is narrowed to float before it is rounded. Rounding the double could give
        // another byte near a half, and the comparison allows no difference.
        const float v = float(yp[size_t(k)] + ym[size_t(k)]);
        line[step * k] = BYTE(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
    }
}

void ReferenceBlur(int w, int h, int stride, BYTE* px, double size, int channels)
{
    const double r = std::fabs(size + 1);
    // Chosen so that the Gaussian falls to 1/255 at distance r: size 4 gives r = 5 and a sigma of
    // about 1.5.
    const double sigma = std::sqrt(-r * r / (2 * std::log(1.0 / 255)));
    double np[5], nm[5], dp[5], dm[5], bp[5], bm[5];
    GaussBlurCoefficients(np, nm, dp, dm, bp, bm, sigma);
    // Columns come first, and each pass rounds to bytes, so swapping the passes could change the
    // result.
    for (int col = 0; col < w * channels; ++col) ReferenceLine(px + col, stride, h, np, nm, dp, dm, bp, bm);
    for (int row = 0; row < h; ++row)
        for (int c = 0; c < channels; ++c)
            ReferenceLine(px + ptrdiff_t(row) * stride + c, channels, w, np, nm, dp, dm, bp, bm);
}

}  // namespace

TEST(GaussBlurReference, RandomPlanesAndPicturesGiveTheSameBytes)
{
    ForEachSimdTarget([] {
        std::mt19937 rng(21);
        const double sizes[] = {2, 4, 6, 8, 10, 16, 32};
        for (int round = 0; round < 240; ++round) {
            const int channels = round % 2 ? 3 : 1;
            // The first 160 rounds stay within 1 to 9 pixels a side, where many lines are shorter
            // than the filter's reach; the later ones go up to 99 x 69.
            const int w = round < 160 ? 1 + round % 9 : 10 + int(rng() % 90);
            const int h = round < 160 ? 1 + (round / 9) % 9 : 10 + int(rng() % 60);
            const int stride = w * channels + int(rng() % 6);
            const double size = sizes[rng() % 7];
            std::vector<BYTE> fast(size_t(stride) * size_t(h));
            // About a quarter of the bytes are 0 or 255, which brings results to the limits of the
            // clamp.
            for (BYTE& b : fast) b = rng() % 4 ? BYTE(rng()) : BYTE(rng() % 2 ? 255 : 0);
            std::vector<BYTE> slow = fast;
            if (channels == 3)
                GaussBlurRgb(w, h, stride, fast.data(), size);
            else
                GaussBlurPlane(w, h, stride, fast.data(), size);
            ReferenceBlur(w, h, stride, slow.data(), size, channels);
            ASSERT_EQ(fast, slow) << w << "x" << h << "x" << channels << " stride " << stride << " size " << size;
        }
    });
}
