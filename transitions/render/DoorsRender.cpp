#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrPanel.h"

#include <algorithm>

void DeclareDoors(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Doors", kDeclAngle | kDeclBorder | kDeclSmoothing, 1, 7);
}

// 2n leaves of A from the bottom up fold toward their hinges in pairs, B showing between
// and beside them; even leaves are hinged at their bottom, odd ones at their top. 90 and
// 270 do the same with columns.
void RenderDoors(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                 const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  const TrView va = MakeTrView(a, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  const int n = TrLimitCount(block.customValue, block.customMaximum, 1, H);
  const int64_t d = TrScale(W / 4, progress);
  const TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  CopyFrame24(dst, b);
  for (int pass = 0; pass < TrPanelPasses(s); ++pass) {
    TrBands leaves(H, 2 * n, (H + n) / (2 * n));
    int y, q;
    while (leaves.Next(&y, &q)) {
      const bool odd = leaves.Index() & 1;
      const int shut = std::max(TrScale(q, progress), 1), hq = q - shut;
      for (int j = 0; j < hq; ++j) {
        const int i = static_cast<int>(((odd ? hq - j : j) * d + hq / 2) / hq);
        const int row = odd ? y + shut + j : y + j;
        const int srow = y + static_cast<int>(static_cast<int64_t>(j) * q / hq);
        TrPanelStep(pass, vd, va, s, {row, srow, i, W - 2 * i - 1, odd ? j <= s.b : j >= hq - s.b - 1});
      }
    }
  }
}
