#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareIrisSquare(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Iris square", kDeclStartPoint | kDeclBorder | kDeclSmoothing);
}

// A shrunken B grows out of the start point into the full frame; the border runs round the
// rectangle, its sides lengthened by b so the corners are closed.
void RenderIrisSquare(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                      const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const TrView vb = MakeTrView(b), vd = MakeTrView(dst);
  const int W = vd.w, H = vd.h;
  int cx, cy;
  TrStartPoint(block, W, H, &cx, &cy);
  const int w = TrScale(W, progress), h = TrScale(H, progress);
  const int x0 = TrScaleRest(cx - W / 2, progress) + (W - w) / 2;
  const int y0 = TrScaleRest(cy - H / 2, progress) + (H - h) / 2;
  CopyFrame24(dst, a);
  StretchCopyRect(vd, x0, y0, w, h, vb, 0, 0, W, H);
  if (w <= 0 || h <= 0) return;
  const TrEdgeStyle style = TrEdgeStyleFor(block, W, H, progress);
  TrEdges edges(vd, style);
  edges.Column(x0, y0 - style.b, y0 + h + style.b);
  edges.Column(x0 + w, y0 - style.b, y0 + h + style.b);
  edges.Row(y0, x0, x0 + w);
  edges.Row(y0 + h, x0, x0 + w);
  edges.Draw();
}
