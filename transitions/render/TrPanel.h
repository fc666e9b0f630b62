#pragma once
// Panels: pictures drawn row by row between two slanted sides (the perspective drawings).
// All rows are drawn first, then the sides and free edges painted, then the sides
// smoothed, so that no row's paint covers another's smoothing.
#include "transitions/render/TrEdges.h"

struct TrPanelRow {
  int y;      // destination row
  int srow;   // source row
  int inset;  // first column; the source row is squeezed to W - 2 x inset pixels
  int count;  // columns drawn
  bool free;  // on the panel's free edge: painted across with a colour border
};

enum TrPanelPass { kPanelDraw, kPanelPaint, kPanelSmooth };
// The passes a style needs: drawing only, or all three.
inline int TrPanelPasses(const TrEdgeStyle& s) { return s.Any() ? 3 : 1; }
void TrPanelStep(int pass, const TrView& dst, const TrView& src, const TrEdgeStyle& s, const TrPanelRow& row);
