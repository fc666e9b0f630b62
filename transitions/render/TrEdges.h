#pragma once
// Border and smoothing along the moving edges. Only strictly inside the course and only
// when the border width b = (W + H) x border size / 400 is not 0; a colour border needs
// border supported and colour border, smoothing needs smoothing supported and a level.
#include "transitions/render/TrOps.h"
#include "transitions/render/TransitionParamBlock.h"

struct TrEdgeStyle {
  int b = 0;
  bool colour = false;
  bool smooth = false;
  int k = 0;  // smoothing weight out of 64
  TrColor color;
  bool Any() const { return colour || smooth; }
};

TrEdgeStyle TrEdgeStyleFor(const TransitionParamBlock& block, int w, int h, int progress);

// Straight edges, all painted first and smoothed after, so that no edge's paint covers
// another's smoothing. A vertical edge at column x lies between columns x - 1 and x.
class TrEdges {
 public:
  TrEdges(const TrView& v, const TrEdgeStyle& s) : m_v(v), m_s(s) {}
  void Column(int x, int y0, int y1) { Add(true, x, y0, y1); }
  void Row(int y, int x0, int x1) { Add(false, y, x0, x1); }
  void Draw() const;

 private:
  struct Edge {
    bool vertical;
    int pos, from, to;
  };
  static constexpr int kMax = 160;
  void Add(bool vertical, int pos, int from, int to);

  TrView m_v;
  TrEdgeStyle m_s;
  Edge m_edges[kMax];
  int m_count = 0;
};

// The slanted sides of a panel row y at columns left and right: painted over
// left - b .. left + b (and the same around right), smoothed with codes 22 and 20 over
// 2b to either side with a colour border, b without. A side outside the view is left out.
void PaintSlantRow(const TrView& v, const TrEdgeStyle& s, int y, int left, int right);
void SmoothSlantRow(const TrView& v, const TrEdgeStyle& s, int y, int left, int right);
