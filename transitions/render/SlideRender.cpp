#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareSlide(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Slide", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

// B slides in unscaled over A: from the bottom at 0, the left at 90, the right at 270,
// the top at every other angle.
void RenderSlide(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                 const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[TransitionParamBlock::kAngle];
  const bool side = TrSideways(angle), flip = angle == 270 || (!side && angle != 0);
  const TrView vb = MakeTrView(b, side, flip), vd = MakeTrView(dst, side, flip);
  const int y = TrScale(vd.h, progress);
  CopyFrame24(dst, a);
  CopyRect24(vd, 0, 0, vb, 0, vd.h - y, vd.w, y);
  TrEdges edges(vd, TrEdgeStyleFor(block, vd.w, vd.h, progress));
  edges.Row(y, 0, vd.w);
  edges.Draw();
}
