#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"
#include "transitions/render/TrEdges.h"

#include <algorithm>

void DeclareCubeSpin(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Cube spin", kDeclAngle | kDeclBorder | kDeclSmoothing);
}

// B's depth runs from W / 8 up to W / 4 at the middle and down to 0; A's from 0 up to
// W / 4 and down to W / 8.
void CubeSpinDepths(int w, int progress, int64_t* depthB, int64_t* depthA)
{
  const int64_t w4 = w / 4, w8 = w / 8, p = progress;
  *depthB = p < 5000 ? w8 + (w4 - w8) * p / 5000 : w4 - (p - 5000) * w4 / 5000;
  *depthA = p < 5000 ? w4 * p / 5000 : w4 + (w8 - w4) * (p - 5000) / 5000;
}

// The cube turns upward: B's face fills the bottom H x P rows, A's the rows above, each
// row widened by twice its depth and cut to the frame. 90 and 270 do it with columns,
// B on the left, the depths taken from H.
void RenderCubeSpin(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                    const TransitionParamBlock& block)
{
  if (TrBegin(a, b, dst, progress)) return;
  const bool side = TrSideways(block[TransitionParamBlock::kAngle]);
  const TrView va = MakeTrView(a, side), vb = MakeTrView(b, side), vd = MakeTrView(dst, side);
  const int W = vd.w, H = vd.h, h = TrScale(H, progress), ha = H - h;
  int64_t eB, eA;
  CubeSpinDepths(W, progress, &eB, &eA);
  for (int r = 0; r < h; ++r) {
    const int64_t i = (r * eB + h / 2) / h;
    const int srow = static_cast<int>((static_cast<int64_t>(r) * H + h / 2) / h);
    SampleRow(vd.Px(0, r), vd.ps, vb.Px(0, srow), vb.ps, W, i, W, W + 2 * i);
  }
  for (int r = 0; r < ha; ++r) {
    const int64_t i = eA - (r * eA + ha / 2) / ha;
    const int srow = static_cast<int>((static_cast<int64_t>(r) * H + ha / 2) / ha);
    SampleRow(vd.Px(0, h + r), vd.ps, va.Px(0, srow), va.ps, W, i, W, W + 2 * i);
  }
  const TrEdgeStyle s = TrEdgeStyleFor(block, W, H, progress);
  if (s.colour) {
    TrEdges edges(vd, s);
    edges.Row(h, 0, W);
    edges.Draw();
  } else if (s.smooth && h > 0 && h < H) {
    SmoothEdgeBand(vd, 0, W - 1, std::max(h - 2 * s.b, 0), std::min(h + 2 * s.b, H - 1), kSmoothDURL, s.k);
  }
}
