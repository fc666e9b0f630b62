#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrPanel.h"

void DeclareSpinAway(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Spin away", kDeclAngle | kDeclSmoothing, 1, 7);
}

// In each of n bands B turns toward the viewer over A: its rows grow from the band's centre
// line (the upper half taking the extra row) to the band's height, as a trapezoid whose
// inset runs from 0 at its bottom row to e at its top, e shrinking from W / 4 to 0.
// 90 and 270 do the same with columns.
void RenderSpinAway(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                    const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  const TrView vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h;
  const int n = TrLimitCount(block.customValue, block.customMaximum, 1, H);
  const int64_t e = TrScaleRest(W / 4, progress);
  TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  s.colour = false;  // no border, smoothing only
  CopyFrame24(dst, a);
  for (int pass = 0; pass < TrPanelPasses(s); ++pass) {
    TrBands bands(H, n, (H + n / 2) / n);
    int y, q;
    while (bands.Next(&y, &q)) {
      const int hb = TrScale(q, progress), bottom = y + (q - hb) / 2;
      for (int j = 0; j < hb; ++j) {
        const int i = static_cast<int>((j * e + hb / 2) / hb);
        const int srow = y + static_cast<int>(static_cast<int64_t>(j) * q / hb);
        TrPanelStep(pass, vd, vb, s, {bottom + j, srow, i, W - 2 * i, false});
      }
    }
  }
}
