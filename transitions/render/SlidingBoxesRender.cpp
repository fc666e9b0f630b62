#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

#include <algorithm>

void DeclareSlidingBoxes(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Sliding boxes", kDeclAngle | kDeclBorder | kDeclSmoothing, 3, 20);
}

// n boxes of B's own rows slide up from the bottom edge to their places over A, the top
// box first (0 and 360). Other angles bring them down from the top, the bottom box first;
// 90 and 270 slide columns in from the left and the right.
void RenderSlidingBoxes(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                        const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[TransitionParamBlock::kAngle];
  const bool side = TrSideways(angle), flip = angle == 270 || (!side && angle != 0 && angle != 360);
  const TrView vb = MakeTrView(b, side, flip), vd = MakeTrView(dst, side, flip);
  const int W = vd.w, H = vd.h;
  const int n = TrLimitCount(block.customValue, block.customMaximum, 3, H);
  const int q = (H + n / 2) / n;
  const int64_t course = H + static_cast<int64_t>(n - 1) * q;
  CopyFrame24(dst, a);
  TrEdges edges(vd, TrEdgeStyleFor(block, W, H, progress));
  TrBands boxes(H, n, q);
  int64_t below = 0;  // the sum of h + q over the boxes below
  bool lowerPlaced = false;
  int s, h;
  while (boxes.Next(&s, &h)) {
    const int64_t offset = course * progress / 10000 - course + below;
    below += h + q;
    const bool placed = offset >= s;
    const int y = placed ? s : static_cast<int>(std::max<int64_t>(offset, -h));
    CopyRect24(vd, 0, y, vb, 0, s, W, h);
    if (!placed) {
      edges.Row(y, 0, W);
      edges.Row(y + h, 0, W);
    } else if (boxes.Index() > 0 && !lowerPlaced) {
      edges.Row(s, 0, W);
    }
    lowerPlaced = placed;
  }
  edges.Draw();
}
