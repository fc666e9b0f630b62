// Where each pixel of a frame comes from, for the drawings the renderers settle: the
// Part's full descriptions taken literally, and the rules chosen where it leaves them open.
#include "support/TrTestFrame.h"
#include "transitions/render/Renderers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {
using F = TransitionParamBlock;

struct Src {
  int which;  // 0 A, 1 B
  int x, y;
};
Src A(int x, int y) { return {0, x, y}; }
Src B(int x, int y) { return {1, x, y}; }

struct Case {
  const char* base;
  int angle, push, w, h, progress;
  std::function<Src(int x, int y)> rule;
  int bands = 0;
  int px = 5000, py = 5000;
};

void Check(const Case& c)
{
  const TrRenderer* r = FindTrRenderer(c.base);
  ASSERT_NE(r, nullptr);
  TransitionParamBlock block = TrDeclared(*r);
  block[F::kAngle] = c.angle;
  block[F::kPushOut] = c.push;
  block[F::kStartPointX] = c.px;
  block[F::kStartPointY] = c.py;
  if (c.bands) block.customValue = c.bands;
  const TrTestFrame a(c.w, c.h, 1), b(c.w, c.h, 2);
  TrTestFrame d(c.w, c.h);
  r->render(a.f, b.f, d.f, c.progress, block);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const Src s = c.rule(x, y);
      const TrTestFrame& from = s.which ? b : a;
      ASSERT_EQ(std::memcmp(d.Px(x, y), from.Px(s.x, s.y), 3), 0)
          << c.base << " angle " << c.angle << " push " << c.push << " at " << x << "," << y << " wants "
          << "AB"[s.which] << s.x << "," << s.y;
    }
}

TEST(Geometry, StraightEdgesAndStrips)
{
  const Case cases[] = {
      // Slide: B's far edge first, from the bottom at 0, the top elsewhere, the sides at 90/270.
      {"Slide", 0, 0, 12, 10, 3000, [](int x, int y) { return y < 3 ? B(x, y + 7) : A(x, y); }},
      {"Slide", 180, 0, 12, 10, 3000, [](int x, int y) { return y >= 7 ? B(x, y - 7) : A(x, y); }},
      {"Slide", 360, 0, 12, 10, 3000, [](int x, int y) { return y >= 7 ? B(x, y - 7) : A(x, y); }},
      {"Slide", 90, 0, 10, 12, 3000, [](int x, int y) { return x < 3 ? B(x + 7, y) : A(x, y); }},
      {"Slide", 270, 0, 10, 12, 3000, [](int x, int y) { return x >= 7 ? B(x - 7, y) : A(x, y); }},
      // Stretch: the whole of B scaled into the band; push out moves A ahead unscaled.
      {"Stretch", 0, 1, 12, 10, 5000, [](int x, int y) { return y < 5 ? B(x, y * 2) : A(x, y - 5); }},
      {"Stretch", 180, 0, 12, 10, 5000, [](int x, int y) { return y >= 5 ? B(x, (y - 5) * 2 + 1) : A(x, y); }},
      {"Stretch", 270, 1, 10, 12, 5000, [](int x, int y) { return x >= 5 ? B((x - 5) * 2 + 1, y) : A(x + 5, y); }},
      // Cross stretch: both scaled, or both unscaled with push out.
      {"CrossStretch", 0, 0, 12, 10, 2000, [](int x, int y) { return y < 2 ? B(x, y * 5) : A(x, (y - 2) * 10 / 8); }},
      {"CrossStretch", 90, 1, 10, 12, 2000, [](int x, int y) { return x < 2 ? B(x + 8, y) : A(x - 2, y); }},
      // Split: the upper (right) half keeps the extra line of an odd rest.
      {"Split", 90, 0, 11, 4, 2000,
       [](int x, int y) { return x < 4 ? A(x + 1, y) : x < 6 ? B(x, y) : A(x - 1, y); }},
      {"Split", 90, 1, 11, 4, 2000,
       [](int x, int y) { return x < 4 ? A(x + 1, y) : x < 6 ? B((x - 4) * 11 / 2, y) : A(x - 1, y); }},
      {"Split", 0, 0, 4, 11, 2000, [](int x, int y) { return y < 4 ? A(x, y + 1) : y < 6 ? B(x, y) : A(x, y - 1); }},
      // Barn doors: the band opens about the centre line, the upper part keeping the extra line.
      {"BarnDoors", 0, 0, 4, 11, 2000, [](int x, int y) { return y >= 4 && y < 6 ? B(x, y) : A(x, y); }},
      {"BarnDoors", 270, 0, 11, 4, 2000, [](int x, int y) { return x >= 4 && x < 6 ? B(x, y) : A(x, y); }},
      // Spin: B squeezed into the central strip; push out squeezes A's halves into the sides.
      {"Spin", 90, 0, 13, 3, 5000, [](int x, int y) { return x >= 3 && x < 9 ? B((x - 3) * 13 / 6, y) : A(x, y); }},
      {"Spin", 270, 1, 13, 3, 5000,
       [](int x, int y) { return x < 3 ? A(x * 6 / 3, y) : x < 9 ? B((x - 3) * 13 / 6, y) : A(6 + (x - 9) * 7 / 4, y); }},
      {"Spin", 180, 0, 3, 13, 5000, [](int x, int y) { return y >= 3 && y < 9 ? B(x, (y - 3) * 13 / 6) : A(x, y); }},
      // Swap: up to the middle A moved down with B above it; after it B moved up, A below.
      {"Swap", 0, 0, 6, 10, 2000, [](int x, int y) { return y < 8 ? A(x, y + 2) : B(x, y - 2); }},
      {"Swap", 0, 0, 6, 10, 8000, [](int x, int y) { return y < 2 ? A(x, y + 2) : B(x, y - 2); }},
      {"Swap", 90, 0, 10, 6, 2000, [](int x, int y) { return x < 8 ? A(x + 2, y) : B(x - 2, y); }},
      // Venetian blinds: each slat filled from its left (bottom) side.
      {"VenetianBlinds", 0, 0, 12, 3, 5000, [](int x, int y) { return x % 4 < 2 ? B(x, y) : A(x, y); }, 3},
      {"VenetianBlinds", 90, 0, 3, 12, 2500, [](int x, int y) { return y % 6 < 1 ? B(x, y) : A(x, y); }, 2},
      // Roll away: B below the roll line at H x P, A's rows under the line mirrored above it.
      {"RollAway", 0, 0, 5, 80, 5000, [](int x, int y) { return y < 40 ? B(x, y) : y < 50 ? A(x, 79 - y) : A(x, y); }},
      {"RollAway", 180, 0, 5, 80, 2500,
       [](int x, int y) { return y >= 60 ? B(x, y) : y >= 50 ? A(x, 119 - y) : A(x, y); }},
      {"RollAway", 90, 0, 80, 5, 500, [](int x, int y) { return x < 4 ? B(x, y) : x < 8 ? A(7 - x, y) : A(x, y); }},
  };
  for (const Case& c : cases) Check(c);
}

TEST(Geometry, PointsAndDiagonals)
{
  // Centre split at (3, 6) of 10 x 8 (y 2500 down): quarters moved by half their size.
  Check({"CenterSplit", 0, 0, 10, 8, 5000,
         [](int x, int y) {
           const bool left = x < 2, right = x >= 6, low = y < 3, high = y >= 7;
           if (left && low) return A(x + 1, y + 3);
           if (right && low) return A(x - 3, y + 3);
           if (left && high) return A(x + 1, y - 1);
           if (right && high) return A(x - 3, y - 1);
           return B(x, y);
         },
         0, 3000, 2500});
  // Spin on a diagonal: B in place in the band round the other diagonal, widening with P.
  auto band = [](int sign) {
    return [sign](int x, int y) {
      const int64_t t = int64_t(2 * x - 20) * 10 + sign * int64_t(2 * y - 10) * 20;
      return (t < 0 ? -t : t) <= 2 * 20 * 10 / 2 ? B(x, y) : A(x, y);
    };
  };
  Check({"Spin", 45, 0, 20, 10, 5000, band(1)});
  Check({"Spin", 225, 0, 20, 10, 5000, band(1)});
  Check({"Spin", 135, 0, 20, 10, 5000, band(-1)});
}

// The perspective drawings exactly as the Part gives them.
Src SwingInRule(int x, int y, int W, int H, int progress, bool top)
{
  const int h = H - H * progress / 10000, d = (W / 4) * progress / 10000;
  const int r = top ? y - (H - h) : y;
  if (r < 0 || r >= h) return B(x, y);
  const int i = ((top ? h - r : r) * d + h / 2) / h;
  if (x < i || x > W - i - 1) return B(x, y);
  return A((x - i) * W / (W - 2 * i), (r * H + h / 2) / h);
}

TEST(Geometry, SwingInAsThePartDrawsIt)
{
  for (int progress : {1000, 3300, 6000, 9000})
    for (bool top : {false, true})
      Check({"SwingIn", top ? 180 : 0, 0, 41, 29, progress,
             [=](int x, int y) { return SwingInRule(x, y, 41, 29, progress, top); }});
  // Sideways: 90 hinged on the left, 270 on the right.
  Check({"SwingIn", 90, 0, 29, 41, 3300, [](int x, int y) {
           const Src s = SwingInRule(y, x, 41, 29, 3300, false);
           return Src{s.which, s.y, s.x};
         }});
  Check({"SwingIn", 270, 0, 29, 41, 3300, [](int x, int y) {
           const Src s = SwingInRule(y, x, 41, 29, 3300, true);
           return Src{s.which, s.y, s.x};
         }});
}

// Colour borders: which pixels take the colour, the rest as drawn without a border.
void CheckBorder(const char* base, int w, int h, int progress, int bands,
                 const std::function<bool(int x, int y)>& painted)
{
  const TrRenderer* r = FindTrRenderer(base);
  TransitionParamBlock block = TrDeclared(*r);
  block.customValue = bands;
  const TrTestFrame a(w, h, 1), b(w, h, 2);
  TrTestFrame plain(w, h), d(w, h);
  r->render(a.f, b.f, plain.f, progress, block);
  block[F::kColorBorder] = 1;
  block[F::kBorderColor] = 0x0000FF;
  block[F::kBorderSize] = 8;  // b = (w + h) x 8 / 400
  r->render(a.f, b.f, d.f, progress, block);
  const uint8_t red[3] = {0, 0, 255};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (painted(x, y)) ASSERT_TRUE(d.PixelIs(x, y, red)) << base << " " << x << "," << y;
      else ASSERT_TRUE(d.PixelIs(x, y, plain)) << base << " " << x << "," << y;
    }
}

TEST(Geometry, ColourBorders)
{
  // Swing in, 60 x 40 at 2500: b = 2, h = 30 rows hinged at the bottom, d = 3. Each row
  // paints i - b .. i + b and its mirror; the top b + 1 rows paint between the sides.
  CheckBorder("SwingIn", 60, 40, 2500, 0, [](int x, int y) {
    if (y >= 30) return false;
    const int i = (y * 3 + 15) / 30, right = 59 - i;
    return std::abs(x - i) <= 2 || std::abs(x - right) <= 2 || (y >= 27 && x >= i && x <= right);
  });
  // Iris round, 100 x 60 from the centre at 5000: R = 59, r = 29, b = 3; the ring
  // 26^2 < d^2 <= 32^2.
  CheckBorder("IrisRound", 100, 60, 5000, 0, [](int x, int y) {
    const int d2 = (x - 50) * (x - 50) + (y - 30) * (y - 30);
    return d2 > 26 * 26 && d2 <= 32 * 32;
  });
  // Band slide, two bands over 40 x 20 at 5000: b = 1, d = 10. Band 0 comes up to row 10,
  // band 1 down to row 10; the side between them is painted from where B enters to the
  // moving edge plus b, here the whole height.
  CheckBorder("BandSlide", 40, 20, 5000, 2, [](int x, int y) {
    return y == 9 || y == 10 || x == 19 || x == 20;
  });
}

TEST(Geometry, DoorsAsThePartDrawsThem)
{
  const int W = 40, H = 30, n = 2;
  for (int progress : {1500, 5000, 8000}) {
    // Leaves of nominal height (30 + 2) / 4 = 8, corrected before each: 7, 8, 7, 8.
    const int starts[] = {0, 7, 15, 22}, heights[] = {7, 8, 7, 8};
    Check({"Doors", 0, 0, W, H, progress,
           [=](int x, int y) {
             const int d = (W / 4) * progress / 10000;
             for (int k = 0; k < 2 * n; ++k) {
               const int q = heights[k], s = std::max(q * progress / 10000, 1), hq = q - s;
               const int j = k % 2 ? y - starts[k] - s : y - starts[k];
               if (hq <= 0 || j < 0 || j >= hq) continue;
               const int i = ((k % 2 ? hq - j : j) * d + hq / 2) / hq;
               if (x < i || x > W - i - 2) return B(x, y);
               return A((x - i) * W / (W - 2 * i), starts[k] + j * q / hq);
             }
             return B(x, y);
           },
           n});
  }
}

TEST(Geometry, SlidingBoxesArriveBottomLast)
{
  // Three boxes over 12 rows (4 each), course T = 12 + 2 x 4 = 20.
  for (int progress : {2000, 5000, 8000, 9500})
    for (int angle : {0, 180}) {
      Check({"SlidingBoxes", angle, 0, 3, 12, progress,
             [=](int x, int y) {
               const int vy = angle == 0 ? y : 11 - y;
               for (int i = 0; i < 3; ++i) {
                 const int place = 4 * i, offset = 20 * progress / 10000 - 20 + 8 * i;
                 const int at = std::min(offset, place);
                 if (vy >= at && vy < at + 4) {
                   const int sy = place + vy - at;
                   return B(x, angle == 0 ? sy : 11 - sy);
                 }
               }
               return A(x, y);
             },
             3});
    }
}

TEST(Geometry, CubeSpinAsThePartDrawsIt)
{
  const int W = 40, H = 30;
  for (int progress : {1000, 4000, 5000, 6500, 9000}) {
    int64_t eB, eA;
    CubeSpinDepths(W, progress, &eB, &eA);
    Check({"CubeSpin", 0, 0, W, H, progress, [=](int x, int y) {
             const int h = H * progress / 10000;
             if (y < h) {
               const int i = int((y * eB + h / 2) / h);
               return B(int((i + x) * W / (W + 2 * i)), (y * H + h / 2) / h);
             }
             const int r = y - h, ha = H - h, i = int(eA - (r * eA + ha / 2) / ha);
             return A(int((i + x) * W / (W + 2 * i)), (r * H + ha / 2) / ha);
           }});
  }
}
}
