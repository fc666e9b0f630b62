// The warp against its plain pixel-by-pixel form, byte for byte, on random pictures,
// planes, sizes and nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "effects/path/Path.h"
#include "media/Image.h"
#include "support/EachSimdTarget.h"

namespace {

// The warp as first written: every distance, coordinate and sample worked out for
// each pixel on its own.
void ReferenceWarp(const CPath& path, CImage* image, BOOL smooth)
{
    const int w = image->GetWidth(), h = image->GetHeight();
    const size_t stride = size_t(image->GetStride()), ps = size_t(image->m_nPlaneStride);
    BYTE* bits = image->m_pBits;
    // The warp writes into the picture it reads from, so the samples must come from a copy taken
    // before the first write.
    const std::vector<BYTE> src(bits, bits + stride * size_t(h));
    std::vector<BYTE> oldMask, oldScale;
    // The old plane is copied before it is overwritten. The fill with 255 is the final value for
    // pixels on an edge or outside, since the loop below writes the planes just where the warp
    // mask is 0.
    if (image->m_pMask) {
        oldMask.assign(image->m_pMask, image->m_pMask + ps * size_t(h));
        std::memset(image->m_pMask, 255, ps * size_t(h));
    }
    if (image->m_pScale) {
        oldScale.assign(image->m_pScale, image->m_pScale + ps * size_t(h));
        std::memset(image->m_pScale, 255, ps * size_t(h));
    }
    // Taken from the path's first node, not from the node that shaped the mask.
    const COLORREF outside = path.m_Nodes.front()->m_crOutframe;
    const int outR = GetRValue(outside), outG = GetGValue(outside), outB = GetBValue(outside);
    // The bilinear weights add up to 15 * 15 = 225, so adding 112 before dividing rounds to the
    // nearest value. The largest sum, 225 * 255 = 57375, still gives 255. SmoothTable takes the
    // place of the formula when it is set.
    auto smoothOf = [](unsigned i) { return SmoothTable ? SmoothTable[i] : BYTE(std::min(255u, (i + 112) / 225)); };
    // The clamp matters at the far edge: u can equal the full width, which has no column of its
    // own and reads the last one.
    auto pixel = [&](int x, int y, int ch) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return src[size_t(y) * stride + size_t(x) * 3 + size_t(ch)];
    };
    // Distance from a point to the line through edge k: the cross product of the edge with the
    // vector from a corner on it, over the edge's length. With a left edge from (180,144) to
    // (180,432), x = 270 gives 90 * 288 / 288 = 90. The products are 64-bit because corners may
    // lie far outside the frame.
    auto distance = [&](int k, int64_t x, int64_t y) {
        const int64_t qx[4] = {path.m_ptQuad[0].x, path.m_ptQuad[2].x, path.m_ptQuad[0].x, path.m_ptQuad[1].x};
        const int64_t qy[4] = {path.m_ptQuad[0].y, path.m_ptQuad[2].y, path.m_ptQuad[0].y, path.m_ptQuad[1].y};
        const int64_t n = (x - qx[k]) * path.m_nEdgeY[k] - (y - qy[k]) * int64_t(path.m_nEdgeX[k]);
        return double(n < 0 ? -n : n) / path.m_nEdgeLen[k];
    };
    // Lengths are whole numbers and are 0 for a collapsed quadrilateral. An axis with such an edge
    // is left out, as distance would divide by 0.
    const bool horizontal = path.m_nEdgeLen[0] != 0 && path.m_nEdgeLen[1] != 0;
    const bool vertical = path.m_nEdgeLen[2] != 0 && path.m_nEdgeLen[3] != 0;
    // Coordinates below are fixed point with 1024 steps to a source pixel, so these are the first
    // positions past the picture.
    const int64_t uLimit = int64_t(w) * 1024, vLimit = int64_t(h) * 1024;
    // The clamp keeps the value within an int; a coordinate far outside stays far outside.
    auto fixed = [](double c) { return int(std::clamp(c * 1024, -1.0e9, 1.0e9)); };
    auto samplePlane = [&](const std::vector<BYTE>& plane, int u, int v) -> BYTE {
        if (u < 0 || v < 0 || u >= uLimit || v >= vLimit) return 0;
        const int iu = u >> 10, iv = v >> 10;
        // Keeps the top four of the ten fraction bits. Position 2.5 is 2560: column 2, and 2560 >>
        // 6 is 40, whose low four bits are 8, so the neighbours weigh 7 and 8 out of 15.
        const unsigned fu = unsigned(u >> 6) & 15, fv = unsigned(v >> 6) & 15;
        // On the last column or row the neighbour is the pixel itself, which keeps the read within
        // the plane.
        const int iu1 = std::min(iu + 1, w - 1), iv1 = std::min(iv + 1, h - 1);
        const BYTE* r0 = plane.data() + size_t(iv) * ps;
        const BYTE* r1 = plane.data() + size_t(iv1) * ps;
        return smoothOf((15 - fu) * (15 - fv) * r0[iu] + fu * (15 - fv) * r0[iu1] + (15 - fu) * fv * r1[iu] +
                        fu * fv * r1[iu1]);
    };
    for (int r = 0; r < h; ++r) {
        // Rows lie in memory from the bottom of the frame up, while the corners count y from the
        // top, so memory row 0 has y equal to the mask height.
        const int64_t y = int64_t(path.m_nMaskHeight) - r;
        const bool inMask = path.m_pMaskBits && r < path.m_nMaskHeight;
        for (int x = 0; x < w; ++x) {
            BYTE* out = bits + size_t(r) * stride + size_t(x) * 3;
            // Picture pixels beyond the mask count as fully outside, which covers a picture larger
            // than the frame and a path without a mask.
            const int m = inMask && x < std::min(w, int(path.m_nMaskWidth))
                              ? path.m_pMaskBits[size_t(r) * size_t(path.m_nMaskStride) + size_t(x)]
                              : 255;
            if (m == 255) {
                out[0] = BYTE(outB), out[1] = BYTE(outG), out[2] = BYTE(outR);
                continue;
            }
            // Stays 0 for an axis whose edges have collapsed.
            double u = 0, v = 0;
            if (horizontal) {
                const double d0 = distance(0, x, y), d1 = distance(1, x, y);
                // The position between the two edges, scaled to the mask width. Distances of 90
                // and 270 in a frame 720 wide give 720 * 90 / 360 = 180. When both are 0 the
                // quotient would be undefined, and the full width is used instead.
                u = d0 + d1 == 0 ? path.m_nMaskWidth : path.m_nMaskWidth * d0 / (d0 + d1);
            }
            if (vertical) {
                const double d2 = distance(2, x, y), d3 = distance(3, x, y);
                // Uses d3, the distance from the bottom edge, because v counts memory rows, which
                // start at the bottom.
                v = d2 + d3 == 0 ? path.m_nMaskHeight : path.m_nMaskHeight * d3 / (d2 + d3);
            }
            // Edge pixels take the nearest source pixel in both modes and mix it with the outside
            // colour, dropping the remainder. Source 200, outside 250 and mask 63 give (200 * 192
            // + 250 * 63) / 255 = 212. The planes keep their 255.
            if (m != 0) {
                const int outs[3] = {outB, outG, outR};
                for (int ch = 0; ch < 3; ++ch) out[ch] = BYTE((pixel(int(u), int(v), ch) * (255 - m) + outs[ch] * m) / 255);
                continue;
            }
            int bu = fixed(u), bv = fixed(v);
            // Nearest mode clamps to the border pixel, while smooth mode gives black, not the
            // outside colour, once the coordinate passes the picture. The two differ when the
            // frame is larger than the picture.
            if (!smooth) {
                for (int ch = 0; ch < 3; ++ch) out[ch] = pixel(int(u), int(v), ch);
            } else if (bu < 0 || bu > uLimit || bv < 0 || bv > vLimit) {
                out[0] = out[1] = out[2] = 0;
            } else {
                // A coordinate exactly on the limit is still accepted and moved one step back: in
                // a picture 8 wide, 8192 becomes 8191, which is column 7.
                const int cu = int(std::min<int64_t>(bu, uLimit - 1)), cv = int(std::min<int64_t>(bv, vLimit - 1));
                const int iu = cu >> 10, iv = cv >> 10;
                const unsigned fu = unsigned(cu >> 6) & 15, fv = unsigned(cv >> 6) & 15;
                const int iu1 = std::min(iu + 1, w - 1), iv1 = std::min(iv + 1, h - 1);
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = smoothOf((15 - fu) * (15 - fv) * pixel(iu, iv, ch) + fu * (15 - fv) * pixel(iu1, iv, ch) +
                                       (15 - fu) * fv * pixel(iu, iv1, ch) + fu * fv * pixel(iu1, iv1, ch));
            }
            if (!oldMask.empty() || !oldScale.empty()) {
                // The upper limit holds in both modes. Negative coordinates are raised to 0 just
                // for nearest mode, which indexes the plane directly; samplePlane answers them
                // with 0 itself.
                bu = int(std::min<int64_t>(bu, uLimit - 1));
                bv = int(std::min<int64_t>(bv, vLimit - 1));
                if (!smooth) bu = std::max(bu, 0), bv = std::max(bv, 0);
                const size_t at = size_t(r) * ps + size_t(x);
                if (!oldMask.empty())
                    image->m_pMask[at] = smooth ? samplePlane(oldMask, bu, bv)
                                                : oldMask[size_t(bv / 1024) * ps + size_t(bu / 1024)];
                if (!oldScale.empty())
                    image->m_pScale[at] = smooth ? samplePlane(oldScale, bu, bv)
                                                 : oldScale[size_t(bv / 1024) * ps + size_t(bu / 1024)];
            }
        }
    }
}

// The vectors own the planes and the image borrows pointers to them. The destructor clears those
// pointers first, so the image is destroyed without a hold on the vectors' memory.
struct Frame {
    CImage image;
    std::vector<BYTE> mask, scale;
    // uniform 0 to 255: the mask plane holds that byte and the scale plane its complement.
    Frame(int w, int h, int planeStride, bool planes, std::mt19937& rng, int uniform = -1) : image(CSize(w, h))
    {
        // Fills the row padding too. Bytes returns whole strides, so a warp that writes past the
        // last pixel of a row is caught.
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < image.GetStride(); ++i) image.GetRow(y)[i] = BYTE(rng());
        if (planes) {
            image.m_nPlaneStride = planeStride;
            mask.resize(size_t(planeStride) * size_t(h));
            scale.resize(mask.size());
            for (BYTE& b : mask) b = uniform < 0 ? BYTE(rng()) : BYTE(uniform);
            for (BYTE& b : scale) b = uniform < 0 ? BYTE(rng()) : BYTE(255 - uniform);
            image.m_pMask = mask.data();
            image.m_pScale = scale.data();
        }
    }
    ~Frame() { image.m_pMask = image.m_pScale = nullptr; }
    std::vector<BYTE> Bytes() const
    {
        const BYTE* b = image.m_pBits;
        return std::vector<BYTE>(b, b + size_t(image.GetStride()) * size_t(image.GetHeight()));
    }
};

// Warps a random picture of w x h through the node, fast and by the reference, in both
// modes, and expects the same bytes and planes.
void ExpectSameWarp(int round, int w, int h, bool planes, int planeStride, std::mt19937& rng,
                    const CPathParameters& node, int uniform = -1)
{
    CPath path;
    // The outside colour is read from the path's first node, so the random one has to be copied
    // there from the separate node.
    for (auto& n : path.m_Nodes) n->m_crOutframe = node.m_crOutframe;
    // Frames equal to, smaller and larger than the picture.
    const int fw = rng() % 4 == 0 ? w + int(rng() % 5) - 2 : w, fh = rng() % 4 == 0 ? h + int(rng() % 5) - 2 : h;
    // At least one pixel each way: a picture 1 wide may draw 1 - 2 = -1 here.
    const CRect frame(0, 0, std::max(1, fw), std::max(1, fh));
    path.PrepareWarpMask(&frame);
    path.DrawWarpMask(node);
    for (const BOOL smooth : {TRUE, FALSE}) {
        // Two generators with one seed give both frames the same picture and planes. The shared
        // rng is left alone, and the two modes get different seeds.
        std::mt19937 a(round * 2 + smooth), b(round * 2 + smooth);
        Frame fast(w, h, planeStride, planes, a, uniform), slow(w, h, planeStride, planes, b, uniform);
        path.Warp(node, &fast.image, smooth);
        ReferenceWarp(path, &slow.image, smooth);
        SCOPED_TRACE(testing::Message() << "round " << round << " " << w << "x" << h << " smooth " << smooth
                                        << " angle " << node.m_nAngle);
        ASSERT_EQ(fast.Bytes(), slow.Bytes());
        ASSERT_EQ(fast.mask, slow.mask);
        ASSERT_EQ(fast.scale, slow.scale);
    }
}

// The width rounded up to 4 plus 0 to 3 more bytes, so never narrower than the picture and often
// no multiple of 4: a width of 5 gives 8 to 11.
int RandomPlaneStride(std::mt19937& rng, int w) { return ((w + 3) & ~3) + int(rng() % 3) * 1 + (rng() % 2 ? 1 : 0); }

// The scale may be 0, which collapses the quadrilateral, and the position may put it partly or
// wholly out of the frame.
CPathParameters RandomNode(std::mt19937& rng, int angle)
{
    CPathParameters node;
    node.m_nAngle = angle;
    node.m_nScale = int(rng() % 160);
    node.m_ptPosition = CPoint(int(rng() % 12000) - 1000, int(rng() % 12000) - 1000);
    node.m_crOutframe = RGB(rng() % 256, rng() % 256, rng() % 256);
    return node;
}

}  // namespace

TEST(PathWarpReference, RandomPicturesPlanesAndNodesGiveTheSameBytes)
{
    ForEachSimdTarget([] {
        // Created inside the lambda, so each run of it sees the same sequence of cases.
        std::mt19937 rng(17);
        for (int round = 0; round < 400; ++round) {
            // The first 81 rounds pair each width from 1 to 9 with each height from 1 to 9, where
            // rows are short; from round 200 on, sizes reach 99 x 79.
            const int w = round < 200 ? 1 + round % 9 : 10 + int(rng() % 90);
            const int h = round < 200 ? 1 + (round / 9) % 9 : 10 + int(rng() % 70);
            const bool planes = rng() % 2 != 0;
            const int planeStride = RandomPlaneStride(rng, w);
            const int angle = int(rng() % 721) - 360;
            ExpectSameWarp(round, w, h, planes, planeStride, rng, RandomNode(rng, angle));
            // A failed ASSERT returns from ExpectSameWarp alone, so the loop has to stop itself.
            if (HasFatalFailure()) return;
        }
    });
}

// Right angles put two edges parallel to the rows, whose coordinate is the same along a row.
TEST(PathWarpReference, RightAnglesGiveTheSameBytes)
{
    ForEachSimdTarget([] {
        std::mt19937 rng(90);
        for (int round = 0; round < 120; ++round) {
            const int w = round < 40 ? 1 + round % 9 : 10 + int(rng() % 90);
            const int h = round < 40 ? 1 + int(rng() % 9) : 10 + int(rng() % 70);
            const bool planes = rng() % 2 != 0;
            const int planeStride = RandomPlaneStride(rng, w);
            // Steps through -360 to 360 in quarter turns, nine angles in all.
            ExpectSameWarp(round, w, h, planes, planeStride, rng, RandomNode(rng, 90 * (round % 9) - 360));
            if (HasFatalFailure()) return;
        }
    });
}

// A plane of one byte everywhere, as a clip's fresh mask is, samples to that byte.
TEST(PathWarpReference, UniformPlanesGiveTheSameBytes)
{
    ForEachSimdTarget([] {
        std::mt19937 rng(255);
        for (int round = 0; round < 60; ++round) {
            const int w = round < 20 ? 1 + round % 9 : 10 + int(rng() % 90);
            const int h = round < 20 ? 1 + int(rng() % 9) : 10 + int(rng() % 70);
            const int planeStride = RandomPlaneStride(rng, w);
            // Takes 0, 255 and a random byte in turn; the scale plane gets the complement, so both
            // extremes occur in both planes.
            const int uniform = round % 3 == 0 ? 0 : round % 3 == 1 ? 255 : int(rng() % 256);
            ExpectSameWarp(round, w, h, true, planeStride, rng, RandomNode(rng, int(rng() % 721) - 360), uniform);
            if (HasFatalFailure()) return;
        }
    });
}
