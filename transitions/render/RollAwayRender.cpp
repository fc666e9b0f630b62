#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrOps.h"

#include <algorithm>

void DeclareRollAway(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Roll away", kDeclAngle);
}

// A rolls up from the bottom edge (0 and 360; the top at other angles, the left at 90, the
// right at 270) over B. The roll line is at H x P; the roll above it, at most H / 8 rows,
// shows A's rows below the line mirrored; the rest of A stays in place.
void RenderRollAway(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                    const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[TransitionParamBlock::kAngle];
  const bool side = TrSideways(angle), flip = angle == 270 || (!side && angle != 0 && angle != 360);
  const TrView va = MakeTrView(a, side, flip), vb = MakeTrView(b, side, flip), vd = MakeTrView(dst, side, flip);
  const int W = vd.w, H = vd.h, line = TrScale(H, progress), roll = std::min(line, H / 8);
  CopyRect24(vd, 0, 0, vb, 0, 0, W, line);
  for (int r = 0; r < roll && line + r < H; ++r) CopyRect24(vd, 0, line + r, va, 0, line - 1 - r, W, 1);
  CopyRect24(vd, 0, line + roll, va, 0, line + roll, W, H - line - roll);
}
