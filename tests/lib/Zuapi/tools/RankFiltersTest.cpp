// The window tools that have one exact answer, checked against direct computations over the
// edge-repeated window: median, maximum, minimum, outline, smooth, the edge-preserving means,
// the sharpenings, the scatter and the emboss relief.
#include "ToolTestImage.h"
#include "lib/Zuapi/tools/FacettedRow.h"
#include "support/EachSimdTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

// Half sizes of the largest window.
constexpr int kToolMaxHalf = 100;

int Clamp(int v, int n)
{
    return std::clamp(v, 0, n - 1);
}

int Luma(const TestImage& img, int x, int y)
{
    const BYTE* p = img.At(x, y);
    return img.bpp == 1 ? p[0] : (p[2] * 77 + p[1] * 150 + p[0] * 29 + 128) >> 8;
}

// The window's samples of channel c around (x, y), edge pixels repeated.
const std::vector<int>& Samples(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    static std::vector<int> v;
    v.clear();
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx)
            v.push_back(img.At(Clamp(x + dx, img.width), Clamp(y + dy, img.height))[c]);
    return v;
}

// The same pixels in rows of `stride` bytes.
TestImage WithStride(const TestImage& img, int stride)
{
    TestImage out = img;
    out.stride = stride;
    out.bytes.assign(size_t(stride) * size_t(img.height), 0xCD);
    for (int y = 0; y < img.height; ++y)
        std::copy(img.At(0, y), img.At(0, y) + img.width * img.bpp, out.At(0, y));
    return out;
}

using Reference = std::function<int(const TestImage&, int x, int y, int c, int rx, int ry)>;

int MedianRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    std::vector<int> v = Samples(img, x, y, c, rx, ry);
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
int MaxRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    const std::vector<int>& v = Samples(img, x, y, c, rx, ry);
    return *std::max_element(v.begin(), v.end());
}
int MinRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    const std::vector<int>& v = Samples(img, x, y, c, rx, ry);
    return *std::min_element(v.begin(), v.end());
}
int OutlineRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    return MaxRef(img, x, y, c, rx, ry) - MinRef(img, x, y, c, rx, ry);
}
int SmoothRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    const std::vector<int>& v = Samples(img, x, y, c, rx, ry);
    int sum = 0;
    for (int s : v)
        sum += s;
    return (sum + int(v.size()) / 2) / int(v.size());
}
// The count of the window's samples whose brightness is within 24 of the centre's, and the sum
// of each channel over them; luma(x, y) gives a pixel's brightness.
template <class LumaAt>
int GrahamSums(const TestImage& img, LumaAt luma, int x, int y, int rx, int ry, int (&sums)[3])
{
    const int centre = luma(x, y);
    int count = 0;
    sums[0] = sums[1] = sums[2] = 0;
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            const int xx = Clamp(x + dx, img.width), yy = Clamp(y + dy, img.height);
            if (std::abs(luma(xx, yy) - centre) <= 24) {
                for (int c = 0; c < img.bpp; ++c)
                    sums[c] += img.At(xx, yy)[c];
                ++count;
            }
        }
    return count;
}
int GrahamRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    int sums[3];
    const int count = GrahamSums(img, [&img](int xx, int yy) { return Luma(img, xx, yy); }, x, y, rx, ry, sums);
    return (sums[c] + count / 2) / count;
}
// Of the four quadrants meeting at the pixel, the first with the least brightness variance.
int FacettedRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    const int ox[4] = {-rx, 0, -rx, 0}, oy[4] = {-ry, -ry, 0, 0};
    const long long n = (rx + 1LL) * (ry + 1LL);
    long long best = -1;
    int bestMean = 0;
    for (int q = 0; q < 4; ++q) {
        long long s = 0, sq = 0, ch = 0;
        for (int dy = 0; dy <= ry; ++dy)
            for (int dx = 0; dx <= rx; ++dx) {
                const int xx = Clamp(x + ox[q] + dx, img.width), yy = Clamp(y + oy[q] + dy, img.height);
                const long long l = Luma(img, xx, yy);
                s += l;
                sq += l * l;
                ch += img.At(xx, yy)[c];
            }
        const long long spread = n * sq - s * s;
        if (best < 0 || spread < best) {
            best = spread;
            bestMean = int((ch + n / 2) / n);
        }
    }
    return bestMean;
}

struct ExactCase {
    const char* tool;
    Reference ref;
};

struct WindowCase {
    int w, h;
};

class ExactTools : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactTools, MatchDirectComputation)
{
    // Windows on both sides of each tool's switch between its short and tall-window methods,
    // and windows larger than the image in each direction. The wider image lets long runs of
    // columns be summed by their stored run sums (its width is no multiple of a run).
    const WindowCase windows[] = {{3, 3}, {7, 7}, {5, 31}, {3, 33}, {15, 17}, {33, 33}, {201, 3}, {15, 61}};
    struct Kind {
        int bpp, levels; // few levels give many ties
        int width, height;
    };
    for (const Kind kind : {Kind{3, 256, 13, 41}, Kind{1, 3, 13, 41}, Kind{3, 4, 13, 41}, Kind{3, 256, 75, 23}}) {
        TestImage src = RandomImage(kind.width, kind.height, kind.bpp, uint32_t(kind.bpp * 100 + kind.levels), kind.levels);
        for (const WindowCase& win : windows) {
            const TestImage out = RunHostTool(GetParam().tool, src, {win.w, win.h, 0, 0});
            int wrong = 0;
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x)
                    for (int c = 0; c < kind.bpp; ++c)
                        if (out.At(x, y)[c] != GetParam().ref(src, x, y, c, win.w / 2, win.h / 2))
                            ++wrong;
            EXPECT_EQ(wrong, 0) << "window " << win.w << "x" << win.h << " bpp " << kind.bpp << " levels "
                                << kind.levels << " image " << kind.width << "x" << kind.height;
        }
    }
}

// Widths and heights 1 to 9 with rows of odd lengths, and random windows.
TEST_P(ExactTools, SmallImagesWithOddStrides)
{
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (int round = 0; round < 160; ++round) {
        const int bpp = round % 2 ? 3 : 1, w = 1 + round % 9, h = 1 + (round / 9) % 9;
        TestImage src = RandomImage(w, h, bpp, uint32_t(round), round % 3 ? 256 : 3);
        const int stride = w * bpp + 1 + 2 * int(next() % 4);
        src = WithStride(src, stride);
        const int ww = 3 + int(next() % 30), wh = 3 + int(next() % 30);
        const TestImage out = RunHostTool(GetParam().tool, src, {ww, wh, 0, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bpp; ++c)
                    ASSERT_EQ(out.At(x, y)[c], GetParam().ref(src, x, y, c, ww / 2, wh / 2))
                        << w << "x" << h << " stride " << stride << " window " << ww << "x" << wh << " at " << x
                        << "," << y;
    }
}

// The largest windows on bright images give the largest sums, where a mean's division is
// nearest its limits; the image is wide enough for the rows to go a vector at a time.
TEST(FacettedTool, LargestWindowsOnBrightImagesMatchDirectComputation)
{
    for (const int bpp : {3, 1}) {
        TestImage src = RandomImage(17, 5, bpp, uint32_t(40 + bpp));
        for (BYTE& b : src.bytes)
            b = BYTE(b | 0x80);
        for (const WindowCase win : {WindowCase{201, 201}, WindowCase{199, 201}}) {
            const TestImage out = RunHostTool("facetted_effect", src, {win.w, win.h, 0, 0});
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x)
                    for (int c = 0; c < bpp; ++c)
                        ASSERT_EQ(out.At(x, y)[c], FacettedRef(src, x, y, c, win.w / 2, win.h / 2))
                            << "window " << win.w << "x" << win.h << " bpp " << bpp << " at " << x << "," << y;
        }
    }
}

// The means divide through a float reciprocal, mended by the remainder: every window's area,
// at the sums on either side of each step of the quotient, on every instruction set.
TEST(FacettedTool, MeansDivideExactlyForEveryArea)
{
    std::vector<int32_t> sums;
    std::vector<BYTE> out;
    ForEachSimdTarget([&] {
        for (int rx = 1; rx <= kToolMaxHalf; ++rx)
            for (int ry = rx; ry <= kToolMaxHalf; ++ry) {
                const int32_t area = (rx + 1) * (ry + 1), half = area / 2;
                sums.clear();
                for (int32_t k = 0; k <= 256; ++k)
                    for (const int32_t num : {k * area - 1, k * area, k * area + 1})
                        if (num >= half && num - half <= 255 * area)
                            sums.push_back(num - half);
                out.assign(sums.size(), 0);
                const int done = FacettedMeans(sums.data(), int(sums.size()), uint32_t(area), out.data());
                for (int i = 0; i < done; ++i)
                    ASSERT_EQ(out[size_t(i)], (sums[size_t(i)] + half) / area)
                        << "area " << area << " sum " << sums[size_t(i)];
            }
    });
}

// The small windows of graham and the median, and every window of the maximum, minimum,
// outline and facetted tools, run several pixels at a time: every instruction set gives the same bytes, on images
// narrower than a vector and on rows that end inside one.
struct VectorCase {
    const char* tool;
    Reference ref;
    std::function<bool(int ww, int wh)> small; // the windows the vector code takes
};

class VectorWindows : public testing::TestWithParam<VectorCase> {};

TEST_P(VectorWindows, EverySimdTargetMatchesDirectComputation)
{
    const VectorCase& param = GetParam();
    ForEachSimdTarget([&param] {
        uint32_t seed = 7;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
        for (int round = 0; round < 60; ++round) {
            const int bpp = round % 2 ? 3 : 1;
            const int w = round < 40 ? 1 + round % 9 : 17 + int(next() % 40), h = 1 + int(next() % 12);
            TestImage src = RandomImage(w, h, bpp, uint32_t(round + 500), round % 3 ? 256 : 5);
            int ww, wh;
            do {
                ww = 3 + int(next() % 20), wh = 3 + int(next() % 20);
            } while (!param.small(ww | 1, wh | 1));
            const TestImage out = RunHostTool(param.tool, src, {ww, wh});
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < bpp; ++c)
                        ASSERT_EQ(out.At(x, y)[c], param.ref(src, x, y, c, ww / 2, wh / 2))
                            << w << "x" << h << " window " << ww << "x" << wh << " at " << x << "," << y;
        }
    });
}

// Windows too large to sum directly go by brightness levels and runs of columns: on every
// instruction set, tall and wide windows up to the largest give the direct bytes, on images
// narrower and wider than a run of columns, smooth and noisy, with rows of odd lengths.
TEST(GrahamLargeWindows, EverySimdTargetMatchesDirectComputation)
{
    uint32_t seed = 41;
    auto next = [&seed] { return int((seed = seed * 1664525u + 1013904223u) >> 8); };
    for (int round = 0; round < 24; ++round) {
        const int bpp = round % 2 ? 3 : 1;
        int w, h, ww, wh;
        switch (round % 3) {
        case 0: // tall
            w = round < 6 ? 1 + next() % 9 : 17 + next() % 60, h = 1 + next() % 30;
            ww = 3 + next() % 30, wh = 101 + next() % 101;
            break;
        case 1: // wide
            w = round < 6 ? 1 + next() % 9 : 17 + next() % 60, h = 1 + next() % 30;
            ww = 101 + next() % 101, wh = 3 + next() % 30;
            break;
        default: // both large, on a small image so that the direct sums stay quick
            w = 1 + next() % 12, h = 1 + next() % 12;
            ww = 12 + next() % 190, wh = 12 + next() % 190;
        }
        const TestImage made = round % 4 == 1 ? CheckerOverGradient(w, h, bpp)
            : RandomImage(w, h, bpp, uint32_t(round + 900), round % 4 == 2 ? 4 : 256);
        TestImage src = WithStride(made, w * bpp + 1 + 2 * (next() % 4));
        std::vector<int> luma(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                luma[size_t(y) * size_t(w) + size_t(x)] = Luma(src, x, y);
        TestImage expected(w, h, bpp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sums[3];
                const int count = GrahamSums(
                    src, [&](int xx, int yy) { return luma[size_t(yy) * size_t(w) + size_t(xx)]; }, x, y, ww / 2,
                    wh / 2, sums);
                for (int c = 0; c < bpp; ++c)
                    expected.At(x, y)[c] = BYTE((sums[c] + count / 2) / count);
            }
        ForEachSimdTarget([&] {
            const TestImage out = RunHostTool("graham_filt", src, {ww, wh});
            EXPECT_TRUE(out.SamePixels(expected))
                << w << "x" << h << " bpp " << bpp << " window " << ww << "x" << wh;
        });
    }
}

// The median over the window's distinct pixels, each counted as often as the edge rule
// repeats it: cheap enough for the largest windows.
int WeightedMedianRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    auto weights = [](int at, int r, int n) {
        std::vector<int> w(size_t(n), 0);
        for (int d = -r; d <= r; ++d)
            ++w[size_t(Clamp(at + d, n))];
        return w;
    };
    const std::vector<int> wx = weights(x, rx, img.width), wy = weights(y, ry, img.height);
    long long hist[256] = {};
    for (int yy = 0; yy < img.height; ++yy)
        for (int xx = 0; wy[size_t(yy)] && xx < img.width; ++xx)
            hist[img.At(xx, yy)[c]] += (long long)wx[size_t(xx)] * wy[size_t(yy)];
    const long long half = (2LL * rx + 1) * (2LL * ry + 1) / 2;
    long long below = 0;
    int v = 0;
    while (below + hist[v] <= half)
        below += hist[v++];
    return v;
}

// Tall windows up to the largest, on images both wider and narrower than the window, smooth
// and noisy, with rows of odd lengths: the window's fine blocks are caught up by sliding,
// summed afresh and taken from the edges, and the medians move between blocks.
TEST(MedianTallWindows, EverySimdTargetMatchesDirectComputation)
{
    struct Case {
        TestImage src, expected;
        int ww, wh;
    };
    std::vector<Case> cases;
    uint32_t seed = 31;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (int round = 0; round < 24; ++round) {
        const int bpp = round % 2 ? 3 : 1;
        int w, h, ww, wh;
        do {
            w = 1 + int(next() % 160), h = 1 + int(next() % 48);
            ww = 3 + int(next() % 199), wh = 13 + int(next() % 189);
        } while (double(w) * h * bpp * std::min(ww, w) * std::min(wh, h) > 4e6);
        const TestImage made = round % 4 == 1 ? CheckerOverGradient(w, h, bpp)
            : RandomImage(w, h, bpp, uint32_t(round + 900), round % 4 == 2 ? 3 : 256);
        Case k{WithStride(made, w * bpp + 1 + 2 * int(next() % 4)), TestImage(w, h, bpp), ww, wh};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bpp; ++c)
                    k.expected.At(x, y)[c] = BYTE(WeightedMedianRef(k.src, x, y, c, ww / 2, wh / 2));
        cases.push_back(std::move(k));
    }
    ForEachSimdTarget([&cases] {
        for (Case& k : cases)
            EXPECT_TRUE(RunHostTool("median_filt", k.src, {k.ww, k.wh}).SamePixels(k.expected))
                << k.src.width << "x" << k.src.height << " bpp " << k.src.bpp << " window " << k.ww << "x" << k.wh;
    });
}

// The 3x3 sharpenings (no window): the centre against its four direct or all eight neighbours.
int SharpenRef(const TestImage& img, int x, int y, int c, bool allNeighbours)
{
    auto at = [&](int dx, int dy) { return int(img.At(Clamp(x + dx, img.width), Clamp(y + dy, img.height))[c]); };
    int around = at(0, -1) + at(0, 1) + at(-1, 0) + at(1, 0);
    if (allNeighbours)
        around += at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1);
    return std::clamp((allNeighbours ? 9 : 5) * at(0, 0) - around, 0, 255);
}
int SharpRef(const TestImage& img, int x, int y, int c, int, int)
{
    return SharpenRef(img, x, y, c, false);
}
int HeavySharpRef(const TestImage& img, int x, int y, int c, int, int)
{
    return SharpenRef(img, x, y, c, true);
}

// The scatter tool's pick: a hash of the position and the window, reduced by division.
int TornadoRef(const TestImage& img, int x, int y, int c, int rx, int ry)
{
    const uint32_t bw = uint32_t(2 * rx + 1), bh = uint32_t(2 * ry + 1);
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ (uint32_t(y) * 0x85EBCA77u + 0x27D4EB2Fu) ^ ((bw << 16) | bh);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return img.At(Clamp(x + int(h % bw) - rx, img.width), Clamp(y + int((h >> 16) % bh) - ry, img.height))[c];
}

// The relief of the emboss tool as a direct formula: Sobel slopes half a window apart, edge
// pixels repeated, weighed along the angle and raised from the base colour.
int EmbossRef(const TestImage& img, int x, int y, int c, int rx, int ry, int angle, int baseRgb)
{
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const int cx = int(std::lround(std::cos(rad) * 256.0)), cy = int(std::lround(std::sin(rad) * 256.0));
    auto l = [&](int dx, int dy) { return Luma(img, Clamp(x + dx, img.width), Clamp(y + dy, img.height)); };
    const int gx = (l(rx, -ry) + 2 * l(rx, 0) + l(rx, ry)) - (l(-rx, -ry) + 2 * l(-rx, 0) + l(-rx, ry));
    const int gy = (l(-rx, ry) + 2 * l(0, ry) + l(rx, ry)) - (l(-rx, -ry) + 2 * l(0, -ry) + l(rx, -ry));
    const BYTE bgr[3] = {BYTE(baseRgb >> 16), BYTE(baseRgb >> 8), BYTE(baseRgb)};
    const int base = img.bpp == 1 ? (bgr[2] * 77 + bgr[1] * 150 + bgr[0] * 29 + 128) >> 8 : bgr[c];
    return std::clamp(base + (gx * cx + gy * cy) / 1024, 0, 255);
}

// Random windows (up to the largest, wider than the image too), angles and base colours, on
// narrow and wide images with odd row lengths: the vector loop, its scalar tail and the
// clamping to bytes on both sides.
TEST(EmbossRelief, EverySimdTargetMatchesDirectComputation)
{
    struct Case {
        TestImage src, expected;
        std::vector<int> values;
    };
    std::vector<Case> cases;
    uint32_t seed = 77;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    for (int round = 0; round < 40; ++round) {
        const int bpp = round % 2 ? 3 : 1;
        const int w = round < 18 ? 1 + round / 2 : 10 + int(next() % 90), h = 1 + int(next() % 12);
        const int ww = 1 + int(next() % 201), wh = 1 + int(next() % 201);
        const int angle = round % 5 == 0 ? int(next() % 4) * 90 : int(next() % 360);
        const int base = round % 7 == 0 ? 0 : round % 7 == 1 ? 0xFFFFFF : int(next() & 0xFFFFFF);
        const TestImage made = round % 3 == 0 ? CheckerOverGradient(w, h, bpp) : RandomImage(w, h, bpp, uint32_t(round + 40));
        Case k{WithStride(made, w * bpp + 1 + 2 * int(next() % 4)), TestImage(w, h, bpp), {ww, wh, 0, angle, base}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < bpp; ++c)
                    k.expected.At(x, y)[c] = BYTE(EmbossRef(k.src, x, y, c, std::clamp(ww, 3, 201) / 2, std::clamp(wh, 3, 201) / 2, angle, base));
        cases.push_back(std::move(k));
    }
    ForEachSimdTarget([&cases] {
        for (Case& k : cases)
            EXPECT_TRUE(RunHostTool("emboss_effect", k.src, k.values).SamePixels(k.expected))
                << k.src.width << "x" << k.src.height << " bpp " << k.src.bpp << " window " << k.values[0] << "x"
                << k.values[1] << " angle " << k.values[3] << " base " << k.values[4];
    });
}

INSTANTIATE_TEST_SUITE_P(Tools, VectorWindows,
    testing::Values(VectorCase{"graham_filt", GrahamRef, [](int ww, int wh) { return ww * wh <= 121; }},
        VectorCase{"median_filt", MedianRef, [](int ww, int wh) { return ww <= 15 && wh <= 11; }},
        VectorCase{"maximum_effect", MaxRef, [](int, int) { return true; }},
        VectorCase{"minimum_effect", MinRef, [](int, int) { return true; }},
        VectorCase{"outline_filt", OutlineRef, [](int, int) { return true; }},
        VectorCase{"facetted_effect", FacettedRef, [](int, int) { return true; }},
        VectorCase{"sharp_filt", SharpRef, [](int, int) { return true; }},
        VectorCase{"heavysharp_filt", HeavySharpRef, [](int, int) { return true; }},
        VectorCase{"tornado_drawing", TornadoRef, [](int, int) { return true; }}),
    [](const testing::TestParamInfo<VectorCase>& info) { return std::string(info.param.tool); });

INSTANTIATE_TEST_SUITE_P(Tools, ExactTools,
    testing::Values(ExactCase{"median_filt", MedianRef}, ExactCase{"maximum_effect", MaxRef},
        ExactCase{"minimum_effect", MinRef}, ExactCase{"outline_filt", OutlineRef},
        ExactCase{"smooth_simp", SmoothRef}, ExactCase{"graham_filt", GrahamRef},
        ExactCase{"facetted_effect", FacettedRef}, ExactCase{"sharp_filt", SharpRef},
        ExactCase{"heavysharp_filt", HeavySharpRef}, ExactCase{"tornado_drawing", TornadoRef}),
    [](const testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.tool); });

} // namespace
