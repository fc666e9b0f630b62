/*
 * Draws a wipe by copying all of A, then laying B's first rows over it up to the progress point,
 * with the edge drawn last.
 */
#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

void DeclareWipe(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Wipe", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

// B enters from the bottom edge; 90 and 270 from the left.
void RenderWipe(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  // Sideways, vd.h is the frame's width, so the same row copy advances across columns.
  const TrView vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int y = TrScale(vd.h, progress);
  CopyFrame24(dst, a);
  CopyRect24(vd, 0, 0, vb, 0, 0, vd.w, y);
  TrEdges edges(vd, TrEdgeStyleFor(block, vd.w, vd.h, progress));
  edges.Row(y, 0, vd.w);
  edges.Draw();
}
