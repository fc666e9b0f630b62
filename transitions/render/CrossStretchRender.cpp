#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareCrossStretch(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Cross stretch", kDeclAngle | kDeclPushOut | kDeclBorder | kDeclSmoothing);
}

// B grows from the bottom (from the left at 90 and 270) while A shrinks above it: both
// scaled, or with push out both unscaled, B pushing A out.
void RenderCrossStretch(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                        const TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[F::kAngle]);
  const TrView va = MakeTrView(a, side), vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h, y = TrScale(H, progress);
  if (block[F::kPushOut]) {
    CopyRect24(vd, 0, 0, vb, 0, H - y, W, y);
    CopyRect24(vd, 0, y, va, 0, 0, W, H - y);
  } else {
    StretchCopyRect(vd, 0, 0, W, y, vb, 0, 0, W, H);
    StretchCopyRect(vd, 0, y, W, H - y, va, 0, 0, W, H);
  }
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  edges.Row(y, 0, W);
  edges.Draw();
}
