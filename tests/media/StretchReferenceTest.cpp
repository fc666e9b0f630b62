// The smoothing resampler against its pixel-by-pixel form, byte for byte, up and down,
// on random pictures of small and odd sizes, on every instruction set the machine runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "media/Image.h"
#include "support/EachSimdTarget.h"

namespace {

// Each destination pixel from its four source pixels in sixteenths, as first written.
std::vector<BYTE> ReferenceSmooth(const std::vector<BYTE>& src, int sw, int sh, int dw, int dh)
{
    const int64_t ss = DibStride24(sw), ds = DibStride24(dw);
    std::vector<BYTE> out(size_t(ds * dh));
    for (int j = 0; j < dh; ++j) {
        const int64_t yq = int64_t(j) * 16 * sh / dh;
        const int64_t y0 = std::max<int64_t>(0, std::min<int64_t>(yq >> 4, sh - 2)), y1 = sh > 1 ? y0 + 1 : y0;
        const int fy = int(yq & 15), gy = 15 - fy;
        for (int i = 0; i < dw; ++i) {
            const int64_t xq = int64_t(i) * 16 * sw / dw;
            const int64_t x0 = std::max<int64_t>(0, std::min<int64_t>(xq >> 4, sw - 2)), x1 = sw > 1 ? x0 + 1 : x0;
            const int fx = int(xq & 15), gx = 15 - fx;
            for (int c = 0; c < 3; ++c) {
                const int p00 = src[size_t(ss * y0 + 3 * x0 + c)], p10 = src[size_t(ss * y0 + 3 * x1 + c)];
                const int p01 = src[size_t(ss * y1 + 3 * x0 + c)], p11 = src[size_t(ss * y1 + 3 * x1 + c)];
                const int sum = gx * (gy * p00 + fy * p01) + fx * (gy * p10 + fy * p11);
                out[size_t(ds * j + 3 * i + c)] = BYTE(std::min(255, (sum + 112) / 225));
            }
        }
    }
    return out;
}

}  // namespace

TEST(StretchReference, SmoothRoundingIsTheTableOverEverySum)
{
    CImage keep(CSize(1, 1));
    for (uint32_t sum = 0; sum <= 225 * 255; ++sum) ASSERT_EQ(SmoothRound(sum), SmoothTable[sum]) << sum;
}

TEST(StretchReference, SmoothResamplingGivesTheSameBytes)
{
    CImage keep(CSize(1, 1));  // the rounding table lives while an image does
    ForEachSimdTarget([] {
        std::mt19937 rng(8);
        for (int round = 0; round < 400; ++round) {
            const int sw = round < 200 ? 1 + round % 9 : 1 + int(rng() % 80), sh = 1 + int(rng() % 20);
            const int dw = 1 + int(rng() % 60), dh = 1 + int(rng() % 20);
            if (sw == dw && sh == dh) continue;
            std::vector<BYTE> src(size_t(DibStride24(sw) * sh));
            for (BYTE& b : src) b = BYTE(rng());
            // Padding bytes marked, so that a write past a row's pixels shows.
            std::vector<BYTE> out(size_t(DibStride24(dw) * dh), 0xA5);
            StretchDibSmooth(src.data(), sw, sh, out.data(), dw, dh);
            std::vector<BYTE> expected = ReferenceSmooth(src, sw, sh, dw, dh);
            for (int j = 0; j < dh; ++j)
                for (int i = 3 * dw; i < DibStride24(dw); ++i) expected[size_t(DibStride24(dw) * j + i)] = 0xA5;
            ASSERT_EQ(out, expected) << sw << "x" << sh << " to " << dw << "x" << dh;
        }
    });
}
