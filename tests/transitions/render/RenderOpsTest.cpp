// The shared drawing operations against literal implementations, in all four views.
#include "support/TrTestFrame.h"
#include "transitions/render/TrEdges.h"
#include "transitions/render/TrOps.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {
using F = TransitionParamBlock;

// The two flags go straight to MakeTrView, and failure messages print them as two digits, so "10"
// means transposed and not flipped.
struct Orientation {
  bool transposed, flipped;
};
const Orientation kOrientations[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// The passes as the rule reads, pixel by pixel.
void Literal(const TrView& v, int c0, int c1, int r0, int r1, char pass, int k)
{
  // Both ranges are inclusive and are cut to the view first. The passes below then compare against
  // the cut c1 and r1 to find the last column and row.
  c0 = std::max(c0, 0), r0 = std::max(r0, 0), c1 = std::min(c1, v.w - 1), r1 = std::min(r1, v.h - 1);
  if (c0 > c1 || r0 > r1) return;
  // Blending happens in place with truncating division, so a pass carries a value onward: the next
  // pixel reads its neighbour after that neighbour was blended. The weight k belongs to the
  // neighbour and 64 - k to the pixel itself.
  auto blend = [&](int x, int y, int nx, int ny) {
    uint8_t* p = v.Px(x, y);
    const uint8_t* n = v.Px(nx, ny);
    for (int c = 0; c < 3; ++c) p[c] = uint8_t((n[c] * k + p[c] * (64 - k)) / 64);
  };
  // Column 0 has no left neighbour and is skipped. A band that starts further in does blend its
  // first column, reading column c0 - 1 from outside the band.
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      if (pass == 'R' && c >= std::max(c0, 1)) blend(c, r, c - 1, r);
    }
  // Runs right to left so that each pixel reads an already blended right neighbour. Only a band
  // touching the view's last column starts one column earlier; otherwise c1 + 1 is read from
  // outside the band.
  if (pass == 'L')
    for (int r = r0; r <= r1; ++r)
      for (int c = c1 == v.w - 1 ? c1 - 1 : c1; c >= c0; --c) blend(c, r, c + 1, r);
  if (pass == 'U')
    for (int r = std::max(r0, 1); r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) blend(c, r, c, r - 1);
  // The bottom-up counterpart of the pass above, with the last row of the view skipped for want of
  // a row below it.
  if (pass == 'D')
    for (int r = r1 == v.h - 1 ? r1 - 1 : r1; r >= r0; --r)
      for (int c = c0; c <= c1; ++c) blend(c, r, c, r + 1);
}

// Turns a smoothing code into the passes it stands for, first to last. The order matters because
// each pass works on what the previous one left: "LRUD" and "RLUD" generally give different
// pixels.
const char* Order(int code)
{
  switch (code) {
    case 0: return "R";
    case 1: return "L";
    case 2: return "U";
    case 3: return "D";
    case 4: return "LRUD";
    case 8: return "RLUD";
    case 12: return "UDRL";
    case 14: return "UDLR";
    case 16: return "DURL";
    case 18: return "DULR";
    case 20:
    case 22: return "RLDU";
    default: return "";
  }
}

TEST(RenderOps, SmoothingPassesByHand)
{
  // Row 0, 64, 128 with weight 32: rightward gives 0, 32, 80; leftward starts left of the
  // last column and gives 48, 96, 128.
  TrTestFrame f(3, 1);
  const uint8_t row[3] = {0, 64, 128};
  // All three channels of a pixel get the same value, so the checks below may look at any channel.
  for (int x = 0; x < 3; ++x) std::memset(f.bytes.data() + x * 3, row[x], 3);
  // Copied before the first smoothing, so the leftward pass also starts from 0, 64, 128.
  TrTestFrame g(f);
  SmoothEdgeBand(MakeTrView(f.f), 0, 2, 0, 0, kSmoothRight, 32);
  EXPECT_EQ(f.Px(1, 0)[0], 32);
  // The last pixel blends with the new 32, not the old 64: (32 x 32 + 128 x 32) / 64 = 80. Reading
  // the old value would give 96.
  EXPECT_EQ(f.Px(2, 0)[2], 80);
  SmoothEdgeBand(MakeTrView(g.f), 0, 2, 0, 0, kSmoothLeft, 32);
  EXPECT_EQ(g.Px(0, 0)[1], 48);
  EXPECT_EQ(g.Px(1, 0)[0], 96);
  EXPECT_EQ(g.Px(2, 0)[0], 128);
  // Any other code does nothing.
  TrTestFrame h(9, 9, 3);
  const TrTestFrame before(h);
  // These codes fall in the gaps between the handled ones, below zero and far above the range.
  for (int code : {5, 6, 7, 9, 21, 23, -1, 100}) SmoothEdgeBand(MakeTrView(h.f), 0, 8, 0, 8, code, 42);
  EXPECT_TRUE(h.Same(before));
}

TEST(RenderOps, SmoothEdgeBandMatchesTheLiteralPassesInEveryView)
{
  // A fixed seed repeats the same rectangles on every run, so a reported trial can be reproduced.
  // Adding or reordering rng calls changes all later trials.
  std::mt19937 rng(7);
  const int codes[] = {0, 1, 2, 3, 4, 8, 12, 14, 16, 18, 20, 22};
  for (const Orientation& o : kOrientations)
    for (int code : codes)
      for (int trial = 0; trial < 12; ++trial) {
        TrTestFrame a(23, 17, trial), b(a);
        const TrView va = MakeTrView(a.f, o.transposed, o.flipped), vb = MakeTrView(b.f, o.transposed, o.flipped);
        // The start runs from -4 to 25 and the end from two before it to 17 after it. That yields
        // bands hanging over either side, bands wholly outside and empty ones with c1 < c0.
        const int c0 = int(rng() % 30) - 4, c1 = c0 + int(rng() % 20) - 2;
        const int r0 = int(rng() % 30) - 4, r1 = r0 + int(rng() % 20) - 2;
        // The weights are those that smoothing levels 1, 2 and 3 produce in TrEdgeStyleFor.
        const int k = trial % 3 == 0 ? 32 : trial % 3 == 1 ? 36 : 42;
        SmoothEdgeBand(va, c0, c1, r0, r1, code, k);
        for (const char* p = Order(code); *p; ++p) Literal(vb, c0, c1, r0, r1, *p, k);
        ASSERT_TRUE(a.Same(b)) << o.transposed << o.flipped << " code " << code << " trial " << trial;
      }
}

// Sideways edges in frame terms: a pass order on the transposed view is its mirror on the
// frame (right and up exchanged, left and down), so code 8 across a vertical edge of the
// view is code 12 across the frame's horizontal one.
TEST(RenderOps, TransposedCodesAreTheFramesMirrorCodes)
{
  // Exchanging the letters of the first code's order gives the second's. Code 22 is RLDU; with R
  // and U swapped and L and D swapped it becomes UDLR, which is code 14.
  const int pairs[][2] = {{8, 12}, {4, 16}, {12, 8}, {16, 4}, {22, 14}};
  for (const auto& p : pairs) {
    TrTestFrame a(19, 13, 2), b(a);
    // View columns 2 to 9 are frame rows 2 to 9, so the plain call below takes the same two ranges
    // in exchanged places.
    SmoothEdgeBand(MakeTrView(a.f, true), 2, 9, 1, 15, p[0], 36);
    SmoothEdgeBand(MakeTrView(b.f), 1, 15, 2, 9, p[1], 36);
    EXPECT_TRUE(a.Same(b)) << p[0];
  }
}

TEST(RenderOps, CopiesAndStretchesClipInEveryView)
{
  std::mt19937 rng(11);
  for (const Orientation& o : kOrientations)
    for (int trial = 0; trial < 40; ++trial) {
      const TrTestFrame src(21, 14, 1);
      // Both destinations start out equal, so the comparison also catches a pixel written outside
      // the clipped rectangle.
      TrTestFrame got(21, 14, 2), want(got);
      const TrView vs = MakeTrView(src.f, o.transposed, o.flipped);
      const TrView vg = MakeTrView(got.f, o.transposed, o.flipped), vw = MakeTrView(want.f, o.transposed, o.flipped);
      const int dx = int(rng() % 30) - 8, dy = int(rng() % 30) - 8, w = int(rng() % 25), h = int(rng() % 25);
      const int sx = int(rng() % 30) - 8, sy = int(rng() % 30) - 8;
      if (trial % 2 == 0) {
        CopyRect24(vg, dx, dy, vs, sx, sy, w, h);
        for (int i = 0; i < h; ++i)
          for (int j = 0; j < w; ++j) {
            const int x = dx + j, y = dy + i, u = sx + j, t = sy + i;
            // A pixel is dropped when either end lies outside, and the remaining ones keep their
            // offsets. With dx = -2, view column 0 still receives source column sx + 2.
            if (x < 0 || y < 0 || x >= vw.w || y >= vw.h || u < 0 || t < 0 || u >= vs.w || t >= vs.h) continue;
            std::memcpy(vw.Px(x, y), vs.Px(u, t), 3);
          }
      } else {
        // The source rectangle lies inside the source.
        const int ux = int(rng() % vs.w), uy = int(rng() % vs.h);
        // Since ux < vs.w, the remainder is taken of at least 1, and the size runs from 1 up to
        // exactly the source's edge.
        const int uw = 1 + int(rng() % (vs.w - ux)), uh = 1 + int(rng() % (vs.h - uy));
        StretchCopyRect(vg, dx, dy, w, h, vs, ux, uy, uw, uh);
        for (int i = 0; i < h; ++i)
          for (int j = 0; j < w; ++j) {
            const int x = dx + j, y = dy + i;
            if (x < 0 || y < 0 || x >= vw.w || y >= vw.h) continue;
            // The scale uses the offset in the full rectangle, not in its visible part, so
            // clipping does not shift the sampling. Because j < w, j x uw / w stays below uw; a
            // zero w never reaches the division.
            std::memcpy(vw.Px(x, y), vs.Px(ux + j * uw / w, uy + i * uh / h), 3);
          }
      }
      ASSERT_TRUE(got.Same(want)) << o.transposed << o.flipped << " trial " << trial;
    }
}

TEST(RenderOps, ViewsMapOntoTheFrame)
{
  TrTestFrame f(5, 3);
  const TrView plain = MakeTrView(f.f), flipped = MakeTrView(f.f, false, true);
  const TrView side = MakeTrView(f.f, true), sideFlipped = MakeTrView(f.f, true, true);
  // Px returns an address, so these checks compare pointers: a view must refer to the frame's own
  // bytes rather than to equal ones elsewhere.
  EXPECT_EQ(plain.Px(4, 2), f.Px(4, 2));
  EXPECT_EQ(flipped.Px(1, 0), f.Px(1, 2));
  EXPECT_EQ(side.w, 3);
  EXPECT_EQ(side.h, 5);
  EXPECT_EQ(side.Px(2, 1), f.Px(1, 2));        // view rows are the frame's columns from the left
  EXPECT_EQ(sideFlipped.Px(0, 0), f.Px(4, 0));  // from the right
}

TEST(RenderOps, BandLayoutCorrectsBeforeEachBand)
{
  struct Case {
    int total, n;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {10, 3, {4, 3, 3}}, {20, 3, {6, 7, 7}}, {5, 4, {2, 1, 1, 1}}, {7, 7, {1, 1, 1, 1, 1, 1, 1}},
      {40, 1, {40}},      {720, 7, {102, 103, 103, 103, 103, 103, 103}},
  };
  for (const Case& c : cases) {
    // The nominal size is rounded to nearest, and in these cases the first band takes up the
    // difference. For 20 in 3 it is (20 + 1) / 3 = 7, leaving 20 - 2 x 7 = 6 for the first.
    TrBands bands(c.total, c.n, (c.total + c.n / 2) / c.n);
    std::vector<int> sizes;
    int s, q, end = 0;
    while (bands.Next(&s, &q)) {
      // Each band must start where the last one ended, which rules out gaps and overlaps.
      EXPECT_EQ(s, end);
      end = s + q;
      sizes.push_back(q);
    }
    EXPECT_EQ(sizes, c.sizes) << c.total << "/" << c.n;
    EXPECT_EQ(end, c.total);
  }
}

TEST(RenderOps, CountsAreLimited)
{
  struct Case {
    int value, maximum, least, extent, want;
  };
  // The limits have a precedence. The least count overrides a maximum below it (maximum 0 still
  // gives 1), and the extent overrides the least count (at least 3 on an extent of 2 gives 2).
  const Case cases[] = {{7, 20, 1, 720, 7},   {25, 20, 1, 720, 20}, {0, 20, 1, 720, 1},   {-5, 20, 3, 720, 3},
                        {9, 20, 1, 4, 4},     {INT_MAX, INT_MIN, 1, 9, 1}, {1, 20, 3, 2, 2}, {5, 0, 1, 9, 1}};
  for (const Case& c : cases) EXPECT_EQ(TrLimitCount(c.value, c.maximum, c.least, c.extent), c.want) << c.value;
}

TEST(RenderOps, EdgeStyleFromTheBlock)
{
  TransitionParamBlock block;
  TrDeclareBlock(block, "Wipe", kDeclBorder | kDeclSmoothing);
  block[F::kBorderSize] = 5;
  block[F::kColorBorder] = 1;
  block[F::kBorderColor] = 0x112233;
  block[F::kSmoothing] = 2;
  TrEdgeStyle s = TrEdgeStyleFor(block, 720, 576, 5000);
  EXPECT_EQ(s.b, 16);  // (720 + 576) x 5 / 400
  EXPECT_TRUE(s.colour);
  EXPECT_TRUE(s.smooth);
  EXPECT_EQ(s.k, 36);
  // The border colour's highest byte is blue and its lowest is red, so 0x112233 gives 0x11, 0x22,
  // 0x33 in bgr order.
  EXPECT_EQ(s.color.bgr[0], 0x11);
  EXPECT_EQ(s.color.bgr[2], 0x33);
  // At both ends of the course there is no edge to draw, whatever the block asks for.
  for (int progress : {0, 10000}) EXPECT_FALSE(TrEdgeStyleFor(block, 720, 576, progress).Any());
  // Level -1 gets the strongest weight, like 3. Progress 1 shows that the edge exists from the
  // first step.
  for (int level : {1, 3, -1}) {
    block[F::kSmoothing] = level;
    EXPECT_EQ(TrEdgeStyleFor(block, 720, 576, 1).k, level == 1 ? 32 : 42);
  }
  block[F::kBorderSize] = 1;  // (10 + 10) / 400 = 0: neither border nor smoothing
  EXPECT_FALSE(TrEdgeStyleFor(block, 10, 10, 5000).Any());
  block[F::kBorderSize] = INT_MAX;
  // The plain product would not fit an int; the expected result is 20, the width plus the height.
  EXPECT_EQ(TrEdgeStyleFor(block, 10, 10, 5000).b, 20);
  block[F::kBorderSize] = -3;
  EXPECT_FALSE(TrEdgeStyleFor(block, 720, 576, 5000).Any());
  block[F::kBorderSize] = 5;
  block[F::kBorderSupported] = 0;  // a soft border: smoothing only
  s = TrEdgeStyleFor(block, 720, 576, 5000);
  EXPECT_FALSE(s.colour);
  // The loop above left the smoothing level at -1, which still counts as switched on.
  EXPECT_TRUE(s.smooth);
  block[F::kSmoothing] = 0;
  EXPECT_FALSE(TrEdgeStyleFor(block, 720, 576, 5000).Any());
}
}
