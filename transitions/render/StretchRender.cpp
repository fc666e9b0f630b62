#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareStretch(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Stretch", kDeclAngle | kDeclPushOut | kDeclBorder | kDeclSmoothing);
}

// The whole of B scaled into a band growing from the bottom (0, 360 and any angle not
// listed), the top (180), the left (90) or the right (270); with push out A moves ahead.
void RenderStretch(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                   const TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[F::kAngle];
  const bool side = TrSideways(angle), flip = angle == 270 || angle == 180;
  const TrView va = MakeTrView(a, side, flip), vb = MakeTrView(b, side, flip), vd = MakeTrView(dst, side, flip);
  const int W = vd.w, H = vd.h, y = TrScale(H, progress);
  StretchCopyRect(vd, 0, 0, W, y, vb, 0, 0, W, H);
  CopyRect24(vd, 0, y, va, 0, block[F::kPushOut] ? 0 : y, W, H - y);
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  edges.Row(y, 0, W);
  edges.Draw();
}
