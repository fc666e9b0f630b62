// Every renderer of the table: the two ends of the course, the whole destination written,
// hostile blocks, and the values the renderers are specified by.
#include "support/TrTestFrame.h"
#include "transitions/render/Renderers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
using F = TransitionParamBlock;

// Collects pointers into the table itself, in table order, so a test can compare an entry's
// address with the one FindTrRenderer returns.
std::vector<const TrRenderer*> All()
{
  int n = 0;
  const TrRenderer* t = TrRenderers(&n);
  std::vector<const TrRenderer*> v;
  for (int i = 0; i < n; ++i) v.push_back(t + i);
  return v;
}

const TrRenderer& Get(const char* base)
{
  const TrRenderer* r = FindTrRenderer(base);
  EXPECT_NE(r, nullptr) << base;
  return *r;
}

TrTestFrame Render(const TrRenderer& r, const TrTestFrame& a, const TrTestFrame& b, int progress,
                   const TransitionParamBlock& block, uint8_t fill = 0x5A)
{
  TrTestFrame d(a.f.width, a.f.height);
  // Filled before drawing, so any pixel the renderer leaves alone keeps the fill value. Callers
  // vary the fill to detect that.
  d.Fill(fill);
  r.render(a.f, b.f, d.f, progress, block);
  return d;
}

// The settings every renderer is tried with: as declared, and with everything switched on.
std::vector<TransitionParamBlock> Variants(const TrRenderer& r)
{
  std::vector<TransitionParamBlock> v;
  // The untouched declaration comes first; the loop then adds one block per angle.
  v.push_back(TrDeclared(r));
  for (int angle : {0, 45, 90, 135, 180, 225, 270, 315, 360}) {
    // The settings are applied whether or not the renderer declares support for them, so
    // unsupported fields holding values are covered too.
    TransitionParamBlock b = TrDeclared(r);
    b[F::kAngle] = angle;
    b[F::kBorderSize] = 12;
    // True at the right angles only, as is push-out below. The diagonal angles therefore get
    // smoothing without a coloured border and without push-out.
    b[F::kColorBorder] = angle % 90 == 0;
    b[F::kBorderColor] = 0x3366CC;
    b[F::kSmoothing] = 2;
    b[F::kPushOut] = angle / 45 % 2 == 0;
    // The point moves with the angle, from (2000, 7000) at 0 to (5600, 3400) at 360, in
    // ten-thousandths of the frame.
    b[F::kStartPointX] = 2000 + angle * 10;
    b[F::kStartPointY] = 7000 - angle * 10;
    // Five lies within the maximum of each renderer that declares bands, which is 7 or 20.
    b.customValue = 5;
    v.push_back(b);
  }
  return v;
}

TEST(Renderers, TableInClassOrderWithDeclaredSettings)
{
  // What one table entry must declare. A maximum of 0 means no band count: the support flag must
  // then be off and the label empty.
  struct Row {
    const char* base;
    const char* name;
    unsigned flags;
    int bands, maximum;
  };
  const unsigned E = kDeclBorder | kDeclSmoothing, A = kDeclAngle;
  // Rows are matched by position, not by name, so a renderer added to or moved in the table needs
  // the same change here.
  const Row rows[] = {
      {"Crossfade", "Cross dissolve", 0, 0, 0},
      {"BandSlide", "Band slide", A | kDeclPushOut | E, 7, 20},
      {"IrisSquare", "Iris square", kDeclStartPoint | E, 0, 0},
      {"Spin", "Spin", A | kDeclAngle45 | kDeclPushOut | E, 0, 0},
      {"CrossStretch", "Cross stretch", A | kDeclPushOut | E, 0, 0},
      {"Slide", "Slide", A | E, 0, 0},
      {"Stretch", "Stretch", A | kDeclPushOut | E, 0, 0},
      {"Wipe", "Wipe", A | E, 0, 0},
      {"Swap", "Swap", A | E, 0, 0},
      {"CenterSplit", "Center split", kDeclStartPoint | E, 0, 0},
      {"Split", "Split", A | kDeclPushOut | E, 0, 0},
      {"BarnDoors", "Barn doors", A | E, 0, 0},
      {"VenetianBlinds", "Venetian blinds", A | E, 8, 20},
      {"SwingIn", "Swing in", A | E, 0, 0},
      {"Doors", "Doors", A | E, 1, 7},
      {"SpinAway", "Spin away", A | kDeclSmoothing, 1, 7},
      {"SwingOut", "Swing out", A | E, 1, 7},
      {"CubeSpin", "Cube spin", A | E, 0, 0},
      {"IrisRound", "Iris round", kDeclStartPoint | E, 0, 0},
      {"Funnel", "Funnel", A | E, 0, 0},
      {"RollAway", "Roll away", A, 0, 0},
      {"SlidingBoxes", "Sliding boxes", A | E, 3, 20},
  };
  const auto all = All();
  // Must stop the test on a mismatch, because the loop below uses the table's size to index rows.
  ASSERT_EQ(all.size(), std::size(rows));
  for (size_t i = 0; i < all.size(); ++i) {
    const Row& row = rows[i];
    const TrRenderer& r = *all[i];
    SCOPED_TRACE(row.base);
    EXPECT_STREQ(r.baseName, row.base);
    EXPECT_STREQ(r.displayName, row.name);
    EXPECT_EQ(FindTrRenderer(row.base), &r);
    TransitionParamBlock b;
    // Starts from nonzero bytes so that a field the declaration forgets to write cannot pass as 0.
    std::memset(&b, 0xEE, sizeof b);
    r.declare(b);
    EXPECT_EQ(b.size, 240);
    EXPECT_STREQ(b.name, row.name);
    EXPECT_EQ(b[F::kStartPercent], 0);
    EXPECT_EQ(b[F::kEndPercent], 100);
    EXPECT_EQ(b[F::kStartPointX], 5000);
    EXPECT_EQ(b[F::kEndPointY], 5000);
    EXPECT_EQ(b[F::kStartPointUsed], (row.flags & kDeclStartPoint) != 0);
    EXPECT_EQ(b[F::kAngleSupported], (row.flags & kDeclAngle) != 0);
    EXPECT_EQ(b[F::kAngle45Steps], (row.flags & kDeclAngle45) != 0);
    EXPECT_EQ(b[F::kPushOutSupported], (row.flags & kDeclPushOut) != 0);
    EXPECT_EQ(b[F::kBorderSupported], (row.flags & kDeclBorder) != 0);
    EXPECT_EQ(b[F::kSmoothingSupported], (row.flags & kDeclSmoothing) != 0);
    EXPECT_EQ(b[F::kCustomCountSupported], row.maximum != 0);
    EXPECT_STREQ(b.label, row.maximum ? "Bands" : "");
    EXPECT_EQ(b.customValue, row.bands);
    EXPECT_EQ(b.customMaximum, row.maximum);
    // The OR is 0 only when all four fields are 0.
    EXPECT_EQ(b[F::kBorderSize] | b[F::kSmoothing] | b[F::kAngle] | b[F::kReserved1], 0);
  }
  // Lookup is case-sensitive, and a null name finds nothing.
  EXPECT_EQ(FindTrRenderer("wipe"), nullptr);
  EXPECT_EQ(FindTrRenderer(nullptr), nullptr);
}

// A at 0 and B at 10000 exactly (padding too), progress clamped, at every size.
TEST(Renderers, EndsShowAAndBAtAnySize)
{
  // The smallest frames have fewer pixels than the band counts and border sizes in the variants
  // ask for. The widths also include ones whose rows need padding.
  const int sizes[][2] = {{1, 1}, {2, 1}, {1, 3}, {3, 2}, {4, 4}, {7, 5}, {161, 9}, {9, 161}};
  for (const TrRenderer* r : All())
    for (const TransitionParamBlock& block : Variants(*r))
      for (const auto& s : sizes) {
        SCOPED_TRACE(std::string(r->baseName) + " " + std::to_string(s[0]) + "x" + std::to_string(s[1]) +
                     " angle " + std::to_string(block[F::kAngle]));
        const TrTestFrame a(s[0], s[1], 1), b(s[0], s[1], 2);
        // At the ends the result must equal the source exactly, so borders, smoothing and rounding
        // may leave no trace there.
        EXPECT_TRUE(Render(*r, a, b, 0, block).Same(a));
        EXPECT_TRUE(Render(*r, a, b, -7, block).Same(a));
        EXPECT_TRUE(Render(*r, a, b, 10000, block).Same(b));
        EXPECT_TRUE(Render(*r, a, b, INT_MAX, block).Same(b));
      }
}

// Whatever the destination held, every pixel is written.
TEST(Renderers, WriteTheWholeDestination)
{
  for (const TrRenderer* r : All())
    for (const TransitionParamBlock& block : Variants(*r))
      for (int progress : {1, 1250, 2500, 2501, 5000, 5001, 7777, 9999}) {
        // The progress values sit just inside both ends and on either side of the quarter and the
        // half, where a renderer in stages may change over.
        SCOPED_TRACE(std::string(r->baseName) + " at " + std::to_string(progress) + " angle " +
                     std::to_string(block[F::kAngle]));
        const TrTestFrame a(37, 23, 3), b(37, 23, 4);
        const TrTestFrame d0 = Render(*r, a, b, progress, block, 0x00);
        // A pixel left unwritten would hold 0x00 in the first result and 0xFF in this one.
        const TrTestFrame d1 = Render(*r, a, b, progress, block, 0xFF);
        EXPECT_TRUE(d0.SamePixels(d1));
      }
}

// Stored values out of every range draw within the frame (the sanitizers watch).
TEST(Renderers, HostileBlocksStayInTheFrame)
{
  const int values[] = {INT_MIN, -10001, -1, 0, 1, 3, 10001, 1000000, INT_MAX};
  const int sizes[][2] = {{1, 1}, {2, 2}, {3, 1}, {1, 3}, {17, 13}};
  for (const TrRenderer* r : All())
    for (int v : values)
      for (const auto& s : sizes) {
        TransitionParamBlock block = TrDeclared(*r);
        // Overwrites the support flags as well as the settings, so a renderer cannot count on a
        // flag being 0 or 1.
        for (int32_t& f : block.fields) f = v;
        block.customValue = v;
        // The maximum gets the opposite sign of the count. INT_MIN is replaced because negating it
        // overflows an int.
        block.customMaximum = v == INT_MIN ? INT_MAX : -v;
        const TrTestFrame a(s[0], s[1], 5), b(s[0], s[1], 6);
        // The results are dropped; the check is that drawing completes without a memory or
        // arithmetic error.
        for (int progress : {1, 2500, 5000, 9999}) Render(*r, a, b, progress, block);
        // The second round makes the count equal its maximum and asks for a coloured border of
        // moderate size. By the edge formula that is (17 + 13) x 20 / 400 = 1 pixel on the largest
        // frame and 0 on the others.
        block.customMaximum = v;
        block[F::kColorBorder] = 1;
        block[F::kBorderSize] = 20;
        for (int progress : {1, 2500, 5000, 9999}) Render(*r, a, b, progress, block);
      }
}

TEST(Renderers, CrossDissolveMovesEveryByteTruncatingTowardZero)
{
  struct Case {
    uint8_t a, b;
    int progress;
    uint8_t want;
  };
  // The difference is scaled and cut toward zero, then added to A. From 10 to 15 at half, 2.5
  // becomes 2 and gives 12; from 15 to 10, -2.5 becomes -2 and gives 13, not 12.
  const Case cases[] = {{10, 15, 5000, 12}, {15, 10, 5000, 13}, {0, 255, 1, 0},   {0, 255, 9999, 254},
                        {255, 0, 9999, 1},  {255, 0, 1, 255},   {7, 7, 5000, 7}, {200, 100, 3333, 167}};
  const TrRenderer& r = Get("Crossfade");
  for (const Case& c : cases) {
    // Width 161: 483 bytes of pixels and one of padding a row.
    TrTestFrame a(161, 3), b(161, 3);
    // Confirms that the rows really have a padding byte. The loop over d.bytes below then checks
    // that padding is blended like the pixels.
    ASSERT_EQ(a.f.stride, 484);
    a.Fill(c.a);
    b.Fill(c.b);
    const TrTestFrame d = Render(r, a, b, c.progress, TrDeclared(r));
    for (uint8_t v : d.bytes) ASSERT_EQ(v, c.want) << int(c.a) << " " << int(c.b) << " " << c.progress;
  }
}

// Expected frame: each pixel from A or B by a rule.
template <class Rule>
void ExpectPixels(const TrTestFrame& d, const TrTestFrame& a, const TrTestFrame& b, Rule fromB)
{
  // A failed ASSERT here leaves only this helper, reporting the first wrong pixel; the calling
  // test carries on.
  for (int y = 0; y < d.f.height; ++y)
    for (int x = 0; x < d.f.width; ++x)
      ASSERT_TRUE(d.PixelIs(x, y, fromB(x, y) ? b : a)) << x << "," << y;
}

TEST(Renderers, WipeAtEachAngleStep)
{
  const TrRenderer& r = Get("Wipe");
  const TrTestFrame a(40, 30, 1), b(40, 30, 2);
  for (int angle : {0, 90, 180, 270, 360, 45}) {
    TransitionParamBlock block = TrDeclared(r);
    block[F::kAngle] = angle;
    const TrTestFrame d = Render(r, a, b, 2500, block);
    SCOPED_TRACE(angle);
    // Only 90 and 270 wipe along x, and opposite angles give the same picture. The edge is cut
    // down to whole pixels: 40 x 0.25 = 10 columns, but 30 x 0.25 = 7.5 gives 7 rows.
    if (angle == 90 || angle == 270) ExpectPixels(d, a, b, [](int x, int) { return x < 10; });
    else ExpectPixels(d, a, b, [](int, int y) { return y < 7; });
  }
}

TEST(Renderers, WipeColourBorderAlongTheEdge)
{
  const TrRenderer& r = Get("Wipe");
  const TrTestFrame a(40, 30, 1), b(40, 30, 2);
  const uint8_t red[3] = {0x00, 0x00, 0xFF};
  for (int angle : {0, 90}) {
    TransitionParamBlock block = TrDeclared(r);
    block[F::kAngle] = angle;
    block[F::kColorBorder] = 1;
    block[F::kBorderColor] = 0x0000FF;
    block[F::kBorderSize] = 20;  // b = (40 + 30) x 20 / 400 = 3
    const TrTestFrame d = Render(r, a, b, 5000, block);
    const bool side = angle == 90;
    // Half of the 40 columns or of the 30 rows.
    const int edge = side ? 20 : 15;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const int t = side ? x : y;
        // The border lies on both sides of the edge, with the far limit excluded. At angle 90 it
        // covers columns 17 to 22, six in all, hiding three columns of each picture.
        if (t >= edge - 3 && t < edge + 3) ASSERT_TRUE(d.PixelIs(x, y, red)) << angle << ": " << x << "," << y;
        else ASSERT_TRUE(d.PixelIs(x, y, t < edge ? b : a)) << angle << ": " << x << "," << y;
      }
    // A border size of 0 or below draws nothing whatever the flags.
    for (int size : {0, -4}) {
      block[F::kBorderSize] = size;
      block[F::kSmoothing] = 3;
      // The colour flag is still set from above and the smoothing is on, so a plain edge here
      // shows that the size alone can switch both off.
      ExpectPixels(Render(r, a, b, 5000, block), a, b, [&](int x, int y) { return (side ? x : y) < edge; });
    }
  }
}

TEST(Renderers, IrisRoundRadiusReachesTheFarthestCorner)
{
  struct Case {
    int w, h, px, py, progress, radius;
  };
  // R is the distance to the farthest corner plus one. From the middle that is sqrt(160 x 160 +
  // 120 x 120) + 1 = 201, and half of it is cut to 100. From a corner it is 400 + 1, and a quarter
  // is again cut to 100.
  const Case cases[] = {
      {320, 240, 5000, 5000, 5000, 100},  // R = 201
      {320, 240, 5000, 5000, 2500, 50},
      {320, 240, 0, 10000, 2500, 100},    // from the bottom-left corner, R = 401
      {320, 240, 10000, 0, 5000, 200},    // from the top-right corner
  };
  const TrRenderer& r = Get("IrisRound");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.px);
    const TrTestFrame a(c.w, c.h, 1), b(c.w, c.h, 2);
    TransitionParamBlock block = TrDeclared(r);
    block[F::kStartPointX] = c.px;
    block[F::kStartPointY] = c.py;
    const TrTestFrame d = Render(r, a, b, c.progress, block);
    int cx, cy;
    // The centre is taken from TrStartPoint rather than worked out here, so this test pins down
    // the radius and the shape around that centre.
    TrStartPoint(block, c.w, c.h, &cx, &cy);
    const int64_t r2 = int64_t(c.radius) * c.radius;
    ExpectPixels(d, a, b, [&](int x, int y) {
      const int64_t dx = x - cx, dy = y - cy;
      // The disc includes its rim except at the far right and the highest row. With radius 100,
      // the pixel at cx - 100 on the centre row shows B, while the one at cx + 100 still shows A.
      return dx * dx + dy * dy <= r2 && x < cx + c.radius && y < cy + c.radius;
    });
  }
}

TEST(Renderers, IrisSquareGrowsAShrunkenBOutOfThePoint)
{
  const TrRenderer& r = Get("IrisSquare");
  const TrTestFrame a(100, 80, 1), b(100, 80, 2);
  // x0, y0, w and h give the rectangle that holds the shrunken B. Its size is the frame's times
  // the progress: a quarter of 100 x 80 is 25 x 20.
  struct Case {
    int px, py, progress, x0, y0, w, h;
  };
  // Row 0 is the bottom of the picture while the start point's y counts from the top, so y = 10000
  // puts B at row 0. In the third case columns 74 to 98 hold B, and column 99 still shows A.
  const Case cases[] = {
      {5000, 5000, 5000, 25, 20, 50, 40},
      {0, 10000, 5000, 0, 0, 50, 40},      // lower-left corner
      {10000, 0, 2500, 74, 60, 25, 20},    // upper-right corner
      {2000, 5000, 5000, 10, 20, 50, 40},  // (20 - 50) x 0.5 + 25
  };
  for (const Case& c : cases) {
    TransitionParamBlock block = TrDeclared(r);
    block[F::kStartPointX] = c.px;
    block[F::kStartPointY] = c.py;
    const TrTestFrame d = Render(r, a, b, c.progress, block);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool in = x >= c.x0 && x < c.x0 + c.w && y >= c.y0 && y < c.y0 + c.h;
        // The whole of B is squeezed into the rectangle by picking single pixels, without
        // averaging. With w = 50, offset 1 shows B's column 2.
        const uint8_t* want = in ? b.Px((x - c.x0) * 100 / c.w, (y - c.y0) * 80 / c.h) : a.Px(x, y);
        ASSERT_EQ(std::memcmp(d.Px(x, y), want, 3), 0) << c.px << ": " << x << "," << y;
      }
  }
}

TEST(Renderers, BandSlideBandsCoverEveryColumn)
{
  const TrRenderer& r = Get("BandSlide");
  const int W = 40, H = 10;
  const TrTestFrame a(W, H, 1), b(W, H, 2);
  struct Case {
    int bands, angle, push, width;  // width of each band in the result
  };
  // Counts of 0 and -3 are raised to one band 40 wide. 99 is lowered to the maximum of 20, which
  // leaves bands 2 wide.
  const Case cases[] = {{2, 0, 0, 20}, {2, 180, 0, 20}, {2, 0, 1, 20}, {0, 0, 0, 40}, {-3, 0, 1, 40}, {99, 0, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands);
    TransitionParamBlock block = TrDeclared(r);
    block.customValue = c.bands;
    block[F::kAngle] = c.angle;
    block[F::kPushOut] = c.push;
    const TrTestFrame d = Render(r, a, b, 3000, block);  // d = 3
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        // Neighbouring bands move in opposite directions, and 180 swaps which kind comes first. In
        // an up band B enters at row 0.
        const bool up = (x / c.width) % 2 == (c.angle == 180);
        const uint8_t* want;
        // B enters with its last rows leading: row 0 shows B's row 7 and row 2 its row 9. With
        // push-out A moves on by the same 3 rows; without it A stays put and is covered.
        if (up) want = y < 3 ? b.Px(x, H - 3 + y) : a.Px(x, c.push ? y - 3 : y);
        else want = y >= H - 3 ? b.Px(x, y - (H - 3)) : a.Px(x, c.push ? y + 3 : y);
        ASSERT_EQ(std::memcmp(d.Px(x, y), want, 3), 0) << x << "," << y;
      }
  }
  // 90: horizontal bands, band 0 entering from the left.
  TransitionParamBlock block = TrDeclared(r);
  block.customValue = 2;
  block[F::kAngle] = 90;
  // The frame is turned on its side, so the slide along x is again 10 x 0.3 = 3 pixels and each of
  // the two bands is 20 rows high.
  const TrTestFrame a2(10, 40, 1), b2(10, 40, 2);
  const TrTestFrame d = Render(r, a2, b2, 3000, block);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 10; ++x) {
      // The first band shows B's columns 7 to 9 at the left. The second enters from the right,
      // showing B's columns 0 to 2. Push-out is not declared on, so A stands still.
      const uint8_t* want = y < 20 ? (x < 3 ? b2.Px(x + 7, y) : a2.Px(x, y)) : (x >= 7 ? b2.Px(x - 7, y) : a2.Px(x, y));
      ASSERT_EQ(std::memcmp(d.Px(x, y), want, 3), 0) << x << "," << y;
    }
}

TEST(Renderers, CubeSpinDepths)
{
  struct Case {
    int progress;
    int64_t b, a;
  };
  // B's depth climbs from an eighth of 720 to a quarter at the middle and then falls to 0; A's
  // runs the same course backwards. Fractions are cut, so 4999 gives 179 for both and only 5000
  // reaches 180.
  const Case cases[] = {{0, 90, 0}, {2500, 135, 90}, {4999, 179, 179}, {5000, 180, 180},
                        {7500, 90, 135}, {10000, 0, 90}};
  for (const Case& c : cases) {
    int64_t eb, ea;
    CubeSpinDepths(720, c.progress, &eb, &ea);
    EXPECT_EQ(eb, c.b) << c.progress;
    EXPECT_EQ(ea, c.a) << c.progress;
  }
  // Row 49 of B's face at the middle: inset (49 x 180 + 25) / 50 = 176, source row 98,
  // column 0 from (176 x 720) / (720 + 352) = 118.
  const TrRenderer& r = Get("CubeSpin");
  const TrTestFrame a(720, 100, 1), b(720, 100, 2);
  const TrTestFrame d = Render(r, a, b, 5000, TrDeclared(r));
  // An inset of 176 means the row is drawn 720 + 2 x 176 = 1072 wide, with 176 cut off at each
  // side. The frame's first column therefore falls well inside B's row.
  EXPECT_EQ(std::memcmp(d.Px(0, 49), b.Px(118, 98), 3), 0);
  // On row 0 the inset is (0 + 25) / 50 = 0, so the row is neither widened nor shifted.
  EXPECT_TRUE(d.PixelIs(0, 0, b));
  // A's top row: inset 180 - (49 x 180 + 25) / 50 = 4, source row 98, column 0 from
  // (4 x 720) / 728 = 3.
  EXPECT_EQ(std::memcmp(d.Px(0, 99), a.Px(3, 98), 3), 0);
}
}
