#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareSwap(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Swap", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

// The pictures slide apart and pass each other: up to the middle A, moved down by s, lies on
// top and B, moved up by s, shows above it; after the middle B lies on top. 90 and 270 do the
// same sideways (A moving left, B right).
void RenderSwap(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  const TrView va = MakeTrView(a, side), vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  int edge;
  if (progress <= 5000) {
    const int s = TrScale(H, progress);
    CopyRect24(vd, 0, 0, va, 0, s, W, H - s);
    CopyRect24(vd, 0, H - s, vb, 0, H - 2 * s, W, s);
    edge = H - s;
  } else {
    const int s = TrScaleRest(H, progress);
    CopyRect24(vd, 0, s, vb, 0, 0, W, H - s);
    CopyRect24(vd, 0, 0, va, 0, s, W, s);
    edge = s;
  }
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  edges.Row(edge, 0, W);
  edges.Draw();
}
