#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrPanel.h"

#include <algorithm>

void DeclareFunnel(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Funnel", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

namespace {
// Columns c0..c1 of row y averaged over a box of 2 x radius + 1 pixels along the row,
// the box cut to the span. The originals the box still needs are kept in a small ring.
void BoxRow(const TrView& v, int y, int c0, int c1, int radius)
{
  c0 = std::max(c0, 0);
  c1 = std::min(c1, v.w - 1);
  if (c0 >= c1 || y < 0 || y >= v.h) return;
  uint8_t ring[8][3];
  int sum[3] = {0, 0, 0};
  int hi = c0 - 1;  // last column taken into the sums
  auto take = [&](int x) {
    const uint8_t* p = v.Px(x, y);
    for (int c = 0; c < 3; ++c) {
      ring[x & 7][c] = p[c];
      sum[c] += p[c];
    }
  };
  while (hi < std::min(c0 + radius, c1)) take(++hi);
  for (int x = c0; x <= c1; ++x) {
    if (x + radius <= c1 && x + radius > hi) take(++hi);
    const int out = x - radius - 1;
    if (out >= c0)
      for (int c = 0; c < 3; ++c) sum[c] -= ring[out & 7][c];
    const int count = hi - std::max(c0, x - radius) + 1;
    uint8_t* p = v.Px(x, y);
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / count);
  }
}
}

// Two phases split at 2500. First A is pinched into a funnel: row y narrowed by an inset
// growing from 0 at the top to (W - 1) / 2 at the bottom row, the spout. Then the funnel is
// squeezed down into the spout across the frame, B showing around and above it. The seam
// is smoothed along each row with a box of 2 x smoothing + 1 pixels. 90 and 270 sideways.
void RenderFunnel(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                  const TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[F::kAngle]);
  const TrView va = MakeTrView(a, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  const int64_t spout = (W - 1) / 2;
  int64_t depth = spout;
  int h = H;
  if (progress < 2500) depth = TrScale(spout, progress * 4);
  else h = H - TrScale(H, static_cast<int>((progress - 2500) * int64_t(10000) / 7500));
  const TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  const int radius = TrClamp(block[F::kSmoothing], 0, 3);
  CopyFrame24(dst, b);
  if (h <= 0) return;
  auto inset = [&](int r) { return static_cast<int>(((h - r) * depth + h / 2) / h); };
  // The funnel's own smoothing replaces the panels' third pass.
  for (int pass = kPanelDraw; pass <= (s.colour ? kPanelPaint : kPanelDraw); ++pass)
    for (int r = 0; r < h; ++r) {
      const int i = inset(r), srow = static_cast<int>((static_cast<int64_t>(r) * H + h / 2) / h);
      TrPanelStep(pass, vd, va, s, {r, srow, i, W - 2 * i, h < H && r >= h - s.b - 1});
    }
  if (s.smooth && radius > 0)
    for (int r = 0; r < h; ++r) {
      const int i = inset(r);
      BoxRow(vd, r, i - s.b, i + s.b, radius);
      BoxRow(vd, r, W - 1 - i - s.b, W - 1 - i + s.b, radius);
    }
}
