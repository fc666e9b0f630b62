#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareBandSlide(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Band slide", kDeclAngle | kDeclPushOut | kDeclBorder | kDeclSmoothing, 7, 20);
}

// Drawn as vertical bands sliding up and down; 90 and 270 are the same on the frame's
// columns, so those bands are horizontal and slide in from the left and the right.
void RenderBandSlide(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                     const TransitionParamBlock& block)
{
  using F = TransitionParamBlock;
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[F::kAngle];
  const bool side = TrSideways(angle);
  const TrView va = MakeTrView(a, side), vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  const int n = TrLimitCount(block.customValue, block.customMaximum, 1, W);
  const int rising = angle == 180 || angle == 270 ? 1 : 0;  // parity of the bands B enters from below
  const bool push = block[F::kPushOut] != 0;
  const int d = TrScale(H, progress);
  const TrEdgeStyle style = TrEdgeStyleFor(block, W, H, progress);
  TrEdges edges(vd, style);
  TrBands bands(W, n, (W + n / 2) / n);
  int s, w;
  while (bands.Next(&s, &w)) {
    const bool up = (bands.Index() & 1) == rising;
    int y0, y1;  // rows of the band's sides that carry a border
    if (up) {
      CopyRect24(vd, s, 0, vb, s, H - d, w, d);
      CopyRect24(vd, s, d, va, s, push ? 0 : d, w, H - d);
      edges.Row(d, s, s + w);
      y0 = 0;
      y1 = push ? H : d + style.b;
    } else {
      CopyRect24(vd, s, H - d, vb, s, 0, w, d);
      CopyRect24(vd, s, 0, va, s, push ? d : 0, w, H - d);
      edges.Row(H - d, s, s + w);
      y0 = push ? 0 : H - d - style.b;
      y1 = H;
    }
    edges.Column(s, y0, y1);
    edges.Column(s + w, y0, y1);
  }
  edges.Draw();
}
