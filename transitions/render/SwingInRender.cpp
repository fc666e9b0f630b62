#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrPanel.h"

void DeclareSwingIn(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Swing in", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

// A as a panel hinged on the bottom edge (the top at 180) turning away over B: squeezed
// toward its hinge and narrowed toward its free edge. At 90 the hinge is the left edge,
// at 270 the right one.
void RenderSwingIn(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                   const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[TransitionParamBlock::kAngle];
  const bool side = TrSideways(angle), top = angle == 180 || angle == 270;
  const TrView va = MakeTrView(a, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  const int h = H - TrScale(H, progress);
  const int64_t d = TrScale(W / 4, progress);
  const int base = top ? H - h : 0;
  const TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  CopyFrame24(dst, b);
  if (h <= 0) return;
  auto inset = [&](int r) {
    return static_cast<int>(((top ? h - r : r) * d + h / 2) / h);
  };
  for (int pass = 0; pass < TrPanelPasses(s); ++pass)
    for (int r = 0; r < h; ++r) {
      const int i = inset(r), srow = static_cast<int>((static_cast<int64_t>(r) * H + h / 2) / h);
      TrPanelStep(pass, vd, va, s, {base + r, srow, i, W - 2 * i, top ? r <= s.b : r >= h - s.b - 1});
    }
}
