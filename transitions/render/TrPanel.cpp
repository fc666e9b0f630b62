/*
 * Performs a single pass on a single row of a panel.
 */
#include "transitions/render/TrPanel.h"

void TrPanelStep(int pass, const TrView& dst, const TrView& src, const TrEdgeStyle& s, const TrPanelRow& row)
{
  // Last column inside the right inset: w 100 and inset 10 give 89, leaving columns 10 to 89.
  const int right = dst.w - 1 - row.inset;
  switch (pass) {
    case kPanelDraw:
      PanelRow(dst, row.y, src, row.srow, row.inset, row.count);
      break;
    case kPanelPaint:
      if (!s.colour) break;
      PaintSlantRow(dst, s, row.y, row.inset, right);
      if (row.free) FillRect24(dst, row.inset, row.y, row.count, 1, s.color);
      break;
    case kPanelSmooth:
      SmoothSlantRow(dst, s, row.y, row.inset, right);
      break;
    default:
      break;
  }
}
