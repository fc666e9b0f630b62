/*
 * Checks the conversion of bottom-up BGR bitmaps to full-range planar YUV with halved chroma. Flat
 * pictures are compared with fixed values, and a noisy one with a plain per-pixel loop built on
 * the scalar helpers. Both tests go through Convert and repeat under ForEachSimdTarget, so each
 * target has to give the same bytes.
 */
#include "platform/dshow/FullRangeYuv420.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/EachSimdTarget.h"

namespace {
struct Planes {
    // Chroma sizes round up, so 37 x 5 gets 19 x 3 samples. cw is declared first because the plane
    // sizes use it. The fill value 7 is not among the flat test's expected values, so a sample
    // left unwritten shows there.
    Planes(int w, int h) : cw((w + 1) / 2), y(size_t(w) * h, 7), cb(size_t(cw) * ((h + 1) / 2), 7), cr(cb.size(), 7) {}
    int cw;
    std::vector<BYTE> y, cb, cr;
};

// Converts a bottom-up bitmap of w x h with rows padded to 4 bytes.
Planes Convert(const std::vector<BYTE>& dib, int w, int h)
{
    Planes p(w, h);
    BYTE* const planes[3] = {p.y.data(), p.cb.data(), p.cr.data()};
    const int linesize[3] = {w, p.cw, p.cw};
    DibToFullRangeYuv420(dib.data(), (w * 3 + 3) & ~3, w, h, planes, linesize);
    return p;
}
}

TEST(FullRangeYuv420, PrimariesAndGreysTakeJpegValues)
{
    // Colours are in bitmap order, blue first. Pure red gives luma 0.299 * 255 = 76.2, so 76, and
    // its Cr of 255.5 is held to 255.
    struct Case { BYTE b, g, r; BYTE y, cb, cr; };
    const Case cases[] = {{0, 0, 0, 0, 128, 128},       {255, 255, 255, 255, 128, 128}, {0, 0, 255, 76, 85, 255},
                          {0, 255, 0, 150, 44, 21},     {255, 0, 0, 29, 255, 107},      {128, 128, 128, 128, 128, 128}};
    for (const Case& c : cases) {
        ForEachSimdTarget([&] {
            // 40 x 3 so that whole vectors, the plain tail and the lone last row all take part.
            const int w = 40, h = 3, stride = w * 3;
            std::vector<BYTE> dib(size_t(stride) * h);
            for (size_t i = 0; i < dib.size(); i += 3) dib[i] = c.b, dib[i + 1] = c.g, dib[i + 2] = c.r;
            const Planes p = Convert(dib, w, h);
            EXPECT_EQ(p.y, std::vector<BYTE>(p.y.size(), c.y)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
            EXPECT_EQ(p.cb, std::vector<BYTE>(p.cb.size(), c.cb)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
            EXPECT_EQ(p.cr, std::vector<BYTE>(p.cr.size(), c.cr)) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        });
    }
}

TEST(FullRangeYuv420, RowsAreTurnedOverAndChromaIsTheMeanOfEachBlock)
{
    // 37 x 5: odd on both sides; every pixel different.
    const int w = 37, h = 5, stride = (w * 3 + 3) & ~3;
    std::vector<BYTE> dib(size_t(stride) * h);
    uint32_t seed = 12345;
    // Takes the top byte because the low bits of such a generator repeat quickly. The padding byte
    // of each row is filled too.
    for (BYTE& v : dib) v = BYTE((seed = seed * 1103515245u + 12345u) >> 24);
    // Row 0 of the picture is the last row of the bitmap; k is 0 for blue, 1 for green and 2 for
    // red.
    auto px = [&](int x, int y, int k) { return int32_t(dib[size_t(h - 1 - y) * stride + 3 * x + k]); };
    Planes want(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) want.y[size_t(y) * w + x] = FullRangeY(px(x, y, 2), px(x, y, 1), px(x, y, 0));
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            // At an odd edge the last column or row stands in for its missing neighbour, so the
            // corner pixel at 36, 4 counts four times.
            const int x1 = std::min(x + 1, w - 1), y1 = std::min(y + 1, h - 1);
            int32_t s[3];
            // The sum of four goes to the chroma helpers undivided.
            for (int k = 0; k < 3; ++k) s[k] = px(x, y, k) + px(x1, y, k) + px(x, y1, k) + px(x1, y1, k);
            want.cb[size_t(y / 2) * want.cw + x / 2] = FullRangeCb(s[2], s[1], s[0]);
            want.cr[size_t(y / 2) * want.cw + x / 2] = FullRangeCr(s[2], s[1], s[0]);
        }
    ForEachSimdTarget([&] {
        const Planes p = Convert(dib, w, h);
        EXPECT_EQ(p.y, want.y);
        EXPECT_EQ(p.cb, want.cb);
        EXPECT_EQ(p.cr, want.cr);
    });
}
