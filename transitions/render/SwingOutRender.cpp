#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrPanel.h"

void DeclareSwingOut(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Swing out", kDeclAngle | kDeclBorder | kDeclSmoothing, 1, 7);
}

// n bands of A swing out over B, each hinged on its bottom row (its top at 180): squeezed
// to (1 - P) of its height and narrowed toward its free edge, the inset reaching (W / 2) x P.
// 90 and 270 do the same with columns, hinged on the left (the right at 270).
void RenderSwingOut(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                    const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const int angle = block[TransitionParamBlock::kAngle];
  const bool side = TrSideways(angle), flip = angle == 180 || angle == 270;
  const TrView va = MakeTrView(a, side, flip), vd = MakeTrView(dst, side, flip);
  const int W = vd.w, H = vd.h;
  const int n = TrLimitCount(block.customValue, block.customMaximum, 1, H);
  const int64_t d = TrScale(W / 2, progress);
  const TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  CopyFrame24(dst, b);
  for (int pass = 0; pass < TrPanelPasses(s); ++pass) {
    TrBands bands(H, n, (H + n / 2) / n);
    int y, q;
    while (bands.Next(&y, &q)) {
      const int hq = q - TrScale(q, progress);
      for (int j = 0; j < hq; ++j) {
        const int i = static_cast<int>((j * d + hq / 2) / hq);
        if (W - 2 * i <= 0) continue;
        const int srow = y + static_cast<int>(static_cast<int64_t>(j) * q / hq);
        TrPanelStep(pass, vd, va, s, {y + j, srow, i, W - 2 * i, j >= hq - s.b - 1});
      }
    }
  }
}
