#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareBarnDoors(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Barn doors", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

// A central band of B opens from the centre line: columns at 90 and 270, rows otherwise.
// When the rest is odd the upper (right) part of A keeps the extra line.
void RenderBarnDoors(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                     const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  const TrView vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h, open = TrScale(H, progress), y = (H - open) / 2;
  CopyFrame24(dst, a);
  CopyRect24(vd, 0, y, vb, 0, y, W, open);
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  edges.Row(y, 0, W);
  edges.Row(y + open, 0, W);
  edges.Draw();
}
