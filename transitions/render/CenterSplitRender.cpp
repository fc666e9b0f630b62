/*
 * Declares and draws the centre split: B is laid down whole, A's four quarters go over it, and the
 * borders come last.
 */
#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareCenterSplit(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Center split", kDeclStartPoint | kDeclBorder | kDeclSmoothing);
}

// A is cut into four quarters at the start point; each moves toward its corner by P of its
// own width and height, uncovering B.
void RenderCenterSplit(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                       const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const TrView va = MakeTrView(a), vd = MakeTrView(dst);
  const int W = vd.w, H = vd.h;
  int cx, cy;
  TrStartPoint(block, W, H, &cx, &cy);
  // With W = 800, cx = 200 and progress 2500, left is 150 and right 350, a gap of 200 columns.
  const int left = cx - TrScale(cx, progress), right = cx + TrScale(W - cx, progress);
  const int low = cy - TrScale(cy, progress), high = cy + TrScale(H - cy, progress);
  CopyFrame24(dst, b);
  // Each quarter stays unscaled and loses its outer part: in that example the left ones show A's
  // columns 50 to 199.
  CopyRect24(vd, 0, 0, va, cx - left, cy - low, left, low);
  CopyRect24(vd, right, 0, va, cx, cy - low, W - right, low);
  CopyRect24(vd, 0, high, va, cx - left, cy, left, H - high);
  CopyRect24(vd, right, high, va, cx, cy, W - right, H - high);
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  // Edges follow only the quarters' inner sides, leaving the open cross free.
  edges.Column(left, 0, low);
  edges.Column(left, high, H);
  edges.Column(right, 0, low);
  edges.Column(right, high, H);
  edges.Row(low, 0, left);
  edges.Row(low, right, W);
  edges.Row(high, 0, left);
  edges.Row(high, right, W);
  edges.Draw();
}
