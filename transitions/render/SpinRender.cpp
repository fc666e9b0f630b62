#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

#include <algorithm>

void DeclareSpin(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Spin", kDeclAngle | kDeclAngle45 | kDeclPushOut | kDeclBorder | kDeclSmoothing);
}

namespace {
// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// B squeezed into a central strip of rows H x P high, a card turning about the horizontal
// centre line; the upper strip takes the extra row of an odd rest.
void DrawCard(const TrView& va, const TrView& vb, const TrView& vd, int progress, bool push,
              TrEdges& edges)
{
  const int W = vd.w, H = vd.h, h = TrScale(H, progress);
  const int low = (H - h) / 2, high = H - h - low;
  StretchCopyRect(vd, 0, low, W, h, vb, 0, 0, W, H);
  if (push) {
    StretchCopyRect(vd, 0, 0, W, low, va, 0, 0, W, H / 2);
    StretchCopyRect(vd, 0, low + h, W, high, va, 0, H / 2, W, H - H / 2);
  } else {
    CopyRect24(vd, 0, 0, va, 0, 0, W, low);
    CopyRect24(vd, 0, low + h, va, 0, low + h, W, high);
  }
  edges.Row(low, 0, W);
  edges.Row(low + h, 0, W);
}
}

void RenderSpin(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                const TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[F::kAngle];
  const TrEdgeStyle style = TrEdgeStyleFor(block, a.width, a.height, progress);
  if (angle == 45 || angle == 225 || angle == 135 || angle == 315) {
    const TrView vb = MakeTrView(b), vd = MakeTrView(dst);
    const int W = vd.w, H = vd.h, sign = angle == 45 || angle == 225 ? 1 : -1;
    CopyFrame24(dst, a);
    // B in place where |(2x - W) H + sign (2y - H) W| <= 2 W H P: a band round the centre
    // whose extent along the rising (sign 1) or falling diagonal reaches
    // (W / 2 +- (W / 2) x P, H / 2 +- (H / 2) x P); its slanted sides carry the border.
    const int64_t reach = static_cast<int64_t>(2) * W * H * progress / 10000;
    for (int pass = 0; pass < (style.Any() ? 3 : 1); ++pass)
      for (int y = 0; y < H; ++y) {
        const int64_t c = -static_cast<int64_t>(W) * H + sign * static_cast<int64_t>(2 * y - H) * W;
        const int64_t x0 = std::max<int64_t>(-FloorDiv(reach + c, 2 * static_cast<int64_t>(H)), 0);
        const int64_t x1 = std::min<int64_t>(FloorDiv(reach - c, 2 * static_cast<int64_t>(H)), W - 1);
        if (x0 > x1) continue;
        const int left = x0 > 0 ? static_cast<int>(x0) : -1, right = x1 < W - 1 ? static_cast<int>(x1) : -1;
        if (pass == 0) CopyRect24(vd, static_cast<int>(x0), y, vb, static_cast<int>(x0), y, static_cast<int>(x1 - x0 + 1), 1);
        else if (pass == 1) PaintSlantRow(vd, style, y, left, right);
        else SmoothSlantRow(vd, style, y, left, right);
      }
    return;
  }
  const bool side = TrSideways(angle);
  const TrView va = MakeTrView(a, side), vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  TrEdges edges(vd, style);
  DrawCard(va, vb, vd, progress, block[F::kPushOut] != 0, edges);
  edges.Draw();
}
