#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareSplit(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Split", kDeclAngle | kDeclPushOut | kDeclBorder | kDeclSmoothing);
}

// A is cut at its centre line (vertical at 90 and 270, horizontal otherwise) and the halves
// move apart; the gap shows B in place, or with push out the whole of B scaled. The second
// half (upper, right) takes the extra line of an odd size.
void RenderSplit(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                 const TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[F::kAngle]);
  const TrView va = MakeTrView(a, side), vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h, rest = H - TrScale(H, progress);
  const int low = rest / 2, high = rest - low, gap = H - rest;
  CopyRect24(vd, 0, 0, va, 0, H / 2 - low, W, low);
  CopyRect24(vd, 0, H - high, va, 0, H / 2, W, high);
  if (block[F::kPushOut]) StretchCopyRect(vd, 0, low, W, gap, vb, 0, 0, W, H);
  else CopyRect24(vd, 0, low, vb, 0, low, W, gap);
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  edges.Row(low, 0, W);
  edges.Row(H - high, 0, W);
  edges.Draw();
}
