#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareVenetianBlinds(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Venetian blinds", kDeclAngle | kDeclBorder | kDeclSmoothing, 8, 20);
}

// n vertical slats, each showing B in place over the first P of its width from its left
// side; at 90 and 270 horizontal slats filled from their bottom row.
void RenderVenetianBlinds(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                          const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  const TrView vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  const int n = TrLimitCount(block.customValue, block.customMaximum, 1, W);
  CopyFrame24(dst, a);
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  TrBands slats(W, n, (W + n / 2) / n);
  int s, w;
  while (slats.Next(&s, &w)) {
    const int shown = TrScale(w, progress);
    CopyRect24(vd, s, 0, vb, s, 0, shown, H);
    edges.Column(s + shown, 0, H);
  }
  edges.Draw();
}
