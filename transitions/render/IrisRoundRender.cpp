#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

#include <algorithm>

void DeclareIrisRound(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Iris round", kDeclStartPoint | kDeclBorder | kDeclSmoothing);
}

namespace {
// The pixels of row y whose squared distance from the centre is above lo^2 (everything
// from the centre when lo is negative) and at most hi^2: one or two spans, each handed
// to fn(x0, x1) inclusive and clipped to the row.
template <class Fn>
void RingRow(int y, int cx, int cy, int w, int64_t lo, int64_t hi, Fn fn)
{
  const int64_t dy2 = static_cast<int64_t>(y - cy) * (y - cy);
  if (hi < 0 || dy2 > hi * hi) return;
  const int64_t wo = TrIsqrt(static_cast<uint64_t>(hi * hi - dy2));
  auto span = [&](int64_t x0, int64_t x1) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, w - 1);
    if (x0 <= x1) fn(static_cast<int>(x0), static_cast<int>(x1));
  };
  if (lo < 0 || dy2 > lo * lo) {
    span(cx - wo, cx + wo);
    return;
  }
  const int64_t wi = TrIsqrt(static_cast<uint64_t>(lo * lo - dy2));
  span(cx - wo, cx - wi - 1);
  span(cx + wi + 1, cx + wo);
}
}

// A disc of B round the start point, its radius growing to the farthest corner plus one.
void RenderIrisRound(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                     const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const TrView vb = MakeTrView(b), vd = MakeTrView(dst);
  const int W = vd.w, H = vd.h;
  int cx, cy;
  TrStartPoint(block, W, H, &cx, &cy);
  const int64_t dx = std::max(cx, W - cx), dy = std::max(cy, H - cy);
  const int64_t reach = TrIsqrt(static_cast<uint64_t>(dx * dx + dy * dy)) + 1;
  const int64_t r = reach * progress / 10000;
  CopyFrame24(dst, a);
  // Only the square cx - r .. cx + r - 1, cy - r .. cy + r - 1 is visited.
  const int y0 = static_cast<int>(std::max<int64_t>(cy - r, 0));
  const int y1 = static_cast<int>(std::min<int64_t>(cy + r - 1, H - 1));
  for (int y = y0; y <= y1; ++y) {
    const int64_t dy2 = static_cast<int64_t>(y - cy) * (y - cy);
    if (dy2 > r * r) continue;
    const int64_t half = TrIsqrt(static_cast<uint64_t>(r * r - dy2));
    const int64_t x0 = std::max<int64_t>(cx - half, 0);
    const int64_t x1 = std::min<int64_t>(std::min(cx + half, cx + r - 1), W - 1);
    if (x0 <= x1) CopyRect24(vd, static_cast<int>(x0), y, vb, static_cast<int>(x0), y, static_cast<int>(x1 - x0 + 1), 1);
  }
  // The border is a ring b pixels to either side of the radius.
  const TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  if (!s.Any()) return;
  const int64_t lo = r - s.b, hi = r + s.b;
  const int ry0 = static_cast<int>(std::max<int64_t>(cy - hi, 0));
  const int ry1 = static_cast<int>(std::min<int64_t>(cy + hi, H - 1));
  if (s.colour)
    for (int y = ry0; y <= ry1; ++y)
      RingRow(y, cx, cy, W, lo, hi, [&](int x0, int x1) { FillRect24(vd, x0, y, x1 - x0 + 1, 1, s.color); });
  if (s.smooth)
    for (int y = ry0; y <= ry1; ++y)
      RingRow(y, cx, cy, W, std::max<int64_t>(lo, 0), hi, [&](int x0, int x1) {
        SmoothEdgeBand(vd, x0, x1, y, y, x1 < cx ? kSmoothRLUD : kSmoothLRUD, s.k);
      });
}
