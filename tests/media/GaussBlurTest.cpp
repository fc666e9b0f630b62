/*
 * Checks the plane and RGB blurs first by properties and then by exact bytes. A uniform picture
 * must stay as it is, a single bright pixel must spread evenly, and channels and lines must not
 * affect one another. Buffers carry pad bytes, and planes a guard row as well, so whole-buffer
 * comparisons also catch writes outside the picture. Hashes of blurred noise pin the precise
 * output. The filter coefficients and BrightenPlane have tests of their own.
 */
#include "media/GaussBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// A plane with pad bytes and a guard row after it, so stray writes show.
struct Plane {
    Plane(int w, int h, int s, BYTE fill) : width(w), height(h), stride(s), bytes(size_t(s) * (h + 1), 0xEE)
    {
        // Just the w picture bytes of each row are filled; pad bytes and the extra row keep 0xEE.
        for (int y = 0; y < h; ++y) std::fill_n(&bytes[size_t(y) * s], w, fill);
    }
    BYTE& At(int x, int y) { return bytes[size_t(y) * stride + x]; }
    int width, height, stride;
    std::vector<BYTE> bytes;
};

const double kProgramSizes[] = {2, 4, 6, 8, 16, 32};
}

TEST(GaussBlur, UniformPlaneComesBackUnchanged)
{
    const int shapes[][2] = {{40, 30}, {1, 1}, {1, 9}, {9, 1}, {3, 2}, {200, 5}};
    for (const double size : kProgramSizes)
        for (const auto& shape : shapes)
            for (const BYTE v : {BYTE(0), BYTE(1), BYTE(128), BYTE(254), BYTE(255)}) {
                SCOPED_TRACE(testing::Message() << "size " << size << ", " << shape[0] << "x" << shape[1] << ", " << int(v));
                // The width rounded up to a multiple of four. The plane adds 4 more, so there is
                // padding at every width: 9 gives 12 + 4 = 16.
                const int stride = (shape[0] + 3) & ~3;
                Plane p(shape[0], shape[1], stride + 4, v);
                const std::vector<BYTE> before = p.bytes;
                GaussBlurPlane(p.width, p.height, p.stride, p.bytes.data(), size);
                ASSERT_EQ(p.bytes, before);
            }
}

TEST(GaussBlur, UniformPixelsComeBackUnchanged)
{
    for (const double size : kProgramSizes) {
        SCOPED_TRACE(size);
        const int w = 23, h = 11, stride = 72;
        std::vector<BYTE> px(size_t(stride) * h, 0xEE);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Three different values, so bytes mixed between the channels would show even in a
                // uniform picture.
                px[size_t(y) * stride + 3 * x] = 10;
                px[size_t(y) * stride + 3 * x + 1] = 128;
                px[size_t(y) * stride + 3 * x + 2] = 250;
            }
        const std::vector<BYTE> before = px;
        GaussBlurRgb(w, h, stride, px.data(), size);
        ASSERT_EQ(px, before);
    }
}

TEST(GaussBlur, SingleBrightPixelSpreadsSymmetrically)
{
    for (const double size : {2.0, 4.0, 8.0}) {
        SCOPED_TRACE(size);
        const int n = 31, c = 15;
        // Pixel 15 of 31 is equally far from both edges, so edge handling cannot upset the
        // symmetry. The stride of 32 leaves one pad byte a row.
        Plane p(n, n, 32, 0);
        p.At(c, c) = 255;
        GaussBlurPlane(n, n, 32, p.bytes.data(), size);
        EXPECT_GT(p.At(c, c), 0);
        EXPECT_LT(p.At(c, c), 255);
        EXPECT_GT(p.At(c + 1, c), 0);
        for (int dy = -c; dy <= c; ++dy)
            for (int dx = -c; dx <= c; ++dx) {
                const BYTE v = p.At(c + dx, c + dy);
                ASSERT_EQ(v, p.At(c - dx, c + dy)) << dx << "," << dy;
                ASSERT_EQ(v, p.At(c + dx, c - dy)) << dx << "," << dy;
                // Swapping the axes must give the same byte, which needs the vertical and the
                // horizontal pass to weigh alike.
                ASSERT_EQ(v, p.At(c + dy, c + dx)) << dx << "," << dy;
                if (dx > 0) {
                    // Brightness may stay level or fall with distance from the centre column, but
                    // must not rise again.
                    ASSERT_LE(v, p.At(c + dx - 1, c + dy)) << dx << "," << dy;
                }
            }
        // Pad bytes and the guard row are left alone.
        EXPECT_EQ(p.At(31, 0), 0xEE);
        EXPECT_EQ(p.At(0, n), 0xEE);
    }
}

TEST(GaussBlur, RgbBlursEachChannelOnItsOwn)
{
    const int n = 15, c = 7, stride = 48;
    std::vector<BYTE> px(size_t(stride) * n, 0);
    px[size_t(c) * stride + 3 * c + 1] = 255;  // green only
    GaussBlurRgb(n, n, stride, px.data(), 4);

    // The green channel matches the plane blur of the same picture.
    Plane g(n, n, 16, 0);
    // The plane has a stride of 16 and the RGB picture one of 48, so the match also shows that the
    // stride does not influence the result.
    g.At(c, c) = 255;
    GaussBlurPlane(n, n, 16, g.bytes.data(), 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            ASSERT_EQ(px[size_t(y) * stride + 3 * x], 0) << x << "," << y;
            ASSERT_EQ(px[size_t(y) * stride + 3 * x + 1], g.At(x, y)) << x << "," << y;
            ASSERT_EQ(px[size_t(y) * stride + 3 * x + 2], 0) << x << "," << y;
        }
}

TEST(GaussBlur, ZeroRadiusAndUnusableArgumentsLeaveThePlaneAlone)
{
    Plane p(5, 5, 8, 0);
    // One bright pixel on black changes under any real blur, so a single comparison after all the
    // calls is enough to show that each of them left the plane alone.
    p.At(2, 2) = 200;
    const std::vector<BYTE> before = p.bytes;
    GaussBlurPlane(5, 5, 8, p.bytes.data(), 0);
    GaussBlurPlane(5, 5, 8, p.bytes.data(), -1);  // radius |size + 1| = 0
    GaussBlurRgb(1, 5, 8, p.bytes.data(), 0);
    GaussBlurPlane(5, 5, 3, p.bytes.data(), 4);   // stride shorter than a row
    GaussBlurPlane(0, 5, 8, p.bytes.data(), 4);
    GaussBlurPlane(5, -2, 8, p.bytes.data(), 4);
    // NaN compares false with every number, so a plain test for size <= 0 would let it through.
    GaussBlurPlane(5, 5, 8, p.bytes.data(), std::nan(""));
    GaussBlurRgb(5, 5, 14, p.bytes.data(), 4);    // needs 15 bytes a row
    GaussBlurPlane(5, 5, 8, nullptr, 4);
    EXPECT_EQ(p.bytes, before);
    GaussBlurPlane(5, 5, 8, p.bytes.data(), -3);  // radius 2: a blur after all
    EXPECT_NE(p.bytes, before);
}

TEST(GaussBlur, CoefficientsAnswerAConstantLineWithItself)
{
    double np[5], nm[5], dp[5], dm[5], bp[5], bm[5];
    for (const double sigma : {0.9, 1.8, 4.0, 9.9}) {
        GaussBlurCoefficients(np, nm, dp, dm, bp, bm, sigma);
        // On a constant line c the forward recursion settles at c x sn / (1 + sd) and the backward
        // one at c x sm / (1 + sd). Their sum is the gain checked below.
        double sn = 0, sm = 0, sd = 0;
        for (int i = 0; i < 5; ++i) {
            sn += np[i];
            sm += nm[i];
            sd += dp[i];
            EXPECT_EQ(dp[i], dm[i]);
        }
        // With dp[0] at 0 an output does not feed on itself. With nm[0] at 0 the backward pass
        // skips the sample under the centre, which the forward pass has already taken, so it is
        // not counted twice.
        EXPECT_EQ(dp[0], 0);
        EXPECT_EQ(np[4], 0);
        EXPECT_EQ(nm[0], 0);
        // Both directions together pass a constant with a gain within 0.03 % of 1.
        EXPECT_NEAR((sn + sm) / (1 + sd), 1.0, 3e-4) << sigma;
    }
}

TEST(GaussBlur, BrightenPlaneUsesTheFactorOfItsLevel)
{
    struct Case {
        double level;
        BYTE in, out;
    };
    // The factor is 1.25 for level 2, 1.5 for level 4 and 1.75 for the other levels listed.
    // Products are cut, not rounded, and stop at 255: 145 x 1.75 = 253.75 gives 253, and 200 x 1.5
    // = 300 gives 255.
    const Case cases[] = {{2, 100, 125}, {2, 3, 3},     {4, 100, 150}, {4, 200, 255}, {3, 100, 175},
                          {0, 100, 175}, {2.5, 4, 7},  {3, 146, 255}, {3, 145, 253}, {4, 0, 0}, {2, 255, 255}};
    for (const Case c : cases) {
        // Two rows of three bytes, then a guard byte that must stay.
        BYTE plane[7] = {c.in, c.in, c.in, c.in, c.in, c.in, 9};
        // The extent comes from 2 rows of 3 bytes; the 99 in front has no influence on it, or the
        // guard byte would change.
        BrightenPlane(99, 2, 3, plane, c.level);
        for (int i = 0; i < 6; ++i) ASSERT_EQ(plane[i], c.out) << c.level << " " << int(c.in);
        EXPECT_EQ(plane[6], 9);
    }
}

namespace {
uint64_t Fnv1a(const std::vector<BYTE>& bytes)
{
    // These constants belong to the expected hashes further down and cannot change without them.
    // The multiplication wraps modulo 2^64, which is well defined for unsigned types, so the hash
    // is the same on every platform.
    uint64_t h = 1469598103934665603ull;
    for (const BYTE b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Pseudo-random bytes, the same on every run.
std::vector<BYTE> Noise(size_t n)
{
    std::vector<BYTE> bytes(n);
    uint32_t seed = 12345;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // This sequence, too, is part of the expected hashes.
    for (BYTE& b : bytes) b = BYTE((seed = seed * 1664525u + 1013904223u) >> 24);
    return bytes;
}
}

// Smoothed masks are part of every keyed frame: the exact bytes are pinned.
TEST(GaussBlur, NoisePicturesGiveTheirKnownBytes)
{
    const struct {
        int w, h, channels;
        double size;
        uint64_t hash;
    } cases[] = {
        {1, 1, 1, 4, 0x878709f731d4cacdull},   {3, 2, 3, 2, 0x28cc8cd821a60a20ull},
        {13, 11, 3, 8, 0xdf8c41eb547387d0ull}, {37, 5, 1, 16, 0xae9bca6a4f401e36ull},
        {9, 40, 1, 4, 0xb0061dcc528f3645ull},  {20, 17, 3, 32, 0x671e29bcf9995d99ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.channels << ", size " << c.size);
        // The pad bytes are noise too and enter the hash, so this formula is tied to the expected
        // values: 13 pixels of 3 bytes give 39, rounded to 40, plus 4.
        const int stride = ((c.w * c.channels + 3) & ~3) + 4;
        std::vector<BYTE> px = Noise(size_t(stride) * c.h);
        if (c.channels == 3)
            GaussBlurRgb(c.w, c.h, stride, px.data(), c.size);
        else
            GaussBlurPlane(c.w, c.h, stride, px.data(), c.size);
        EXPECT_EQ(Fnv1a(px), c.hash);
    }
}

// Lines are blurred side by side in groups; none may see its neighbours. Equal rows
// pass the vertical pass unchanged, so every row must come out as the row alone does.
TEST(GaussBlur, EachLineIsBlurredOnItsOwn)
{
    for (const int channels : {1, 3})
        for (const int w : {5, 8, 11, 29}) {
            SCOPED_TRACE(testing::Message() << w << " pixels, " << channels << " channels");
            const int h = 7, stride = w * channels + 5;
            const std::vector<BYTE> row = Noise(size_t(stride));
            std::vector<BYTE> alone = row, picture;
            for (int y = 0; y < h; ++y) picture.insert(picture.end(), row.begin(), row.end());
            auto blur = channels == 3 ? GaussBlurRgb : GaussBlurPlane;
            blur(w, 1, stride, alone.data(), 8);
            blur(w, h, stride, picture.data(), 8);
            // Guards against an empty success: a blur that did nothing would pass all the row
            // comparisons below.
            ASSERT_NE(alone, row);
            for (int y = 0; y < h; ++y)
                ASSERT_TRUE(std::equal(alone.begin(), alone.end(), picture.begin() + ptrdiff_t(y) * stride)) << "row " << y;
        }
}
