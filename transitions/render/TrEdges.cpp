/*
 * Turns the block's border settings into a style and applies it along moving edges. Straight edges
 * are collected by TrEdges and drawn by one Draw call after the pictures are in place, since
 * smoothing blends the pixels it finds there. Slanted sides go row by row instead, and the caller
 * finishes painting all rows before it smooths them.
 */
#include "transitions/render/TrEdges.h"

#include "transitions/render/TrCommon.h"

#include <algorithm>

TrEdgeStyle TrEdgeStyleFor(const TransitionParamBlock& block, int w, int h, int progress)
{
  using F = TransitionParamBlock;
  TrEdgeStyle s;
  if (progress <= 0 || progress >= 10000 || block[F::kBorderSize] <= 0) return s;
  // A 640 x 480 frame with border size 4 gives 1120 x 4 / 400 = 11; swapping w and h for a
  // sideways view changes nothing.
  const int64_t b = (static_cast<int64_t>(w) + h) * block[F::kBorderSize] / 400;
  s.b = TrClamp(b, 0, w + h);
  if (s.b == 0) return s;
  s.colour = block[F::kBorderSupported] != 0 && block[F::kColorBorder] != 0;
  const int level = block[F::kSmoothing];
  s.smooth = block[F::kSmoothingSupported] != 0 && level != 0;
  s.k = level == 1 ? 32 : level == 2 ? 36 : 42;
  const uint32_t c = static_cast<uint32_t>(block[F::kBorderColor]);
  // The stored colour holds blue in bits 16 to 23 and red in the lowest byte.
  s.color.bgr[0] = static_cast<uint8_t>(c >> 16);
  s.color.bgr[1] = static_cast<uint8_t>(c >> 8);
  s.color.bgr[2] = static_cast<uint8_t>(c);
  return s;
}

void TrEdges::Add(bool vertical, int pos, int from, int to)
{
  // An edge on the frame's border separates nothing.
  const int extent = vertical ? m_v.w : m_v.h;
  if (!m_s.Any() || m_count == kMax || to <= from || pos <= 0 || pos >= extent) return;
  m_edges[m_count++] = Edge{vertical, pos, from, to};
}

void TrEdges::Draw() const
{
  const int b = m_s.b;
  if (m_s.colour)
    for (int i = 0; i < m_count; ++i) {
      const Edge& e = m_edges[i];
      if (e.vertical) FillBorderColumn(m_v, e.pos, b, e.from, e.to, m_s.color);
      else FillBorderRow(m_v, e.pos, b, e.from, e.to, m_s.color);
    }
  if (!m_s.smooth) return;
  for (int i = 0; i < m_count; ++i) {
    const Edge& e = m_edges[i];
    const int x = e.pos;
    if (e.vertical) {
      if (m_s.colour) {
        // Paint covers b to either side of the edge, so each half reaches 2b to blend its outer
        // rim into the picture: x = 100 and b = 5 paint 95 to 104 and smooth 90 to 100, then 100
        // to 110.
        SmoothEdgeBand(m_v, std::max(x - 2 * b, 0), x, e.from, e.to - 1, kSmoothRLUD, m_s.k);
        SmoothEdgeBand(m_v, x, std::min(x + 2 * b, m_v.w - 1), e.from, e.to - 1, kSmoothLRUD, m_s.k);
      } else {
        SmoothEdgeBand(m_v, std::max(x - b, 0), std::min(x + b, m_v.w - 1), e.from, e.to - 1, kSmoothRLUD, m_s.k);
      }
    } else {
      if (m_s.colour) {
        SmoothEdgeBand(m_v, e.from, e.to - 1, std::max(x - 2 * b, 0), x, kSmoothUDRL, m_s.k);
        SmoothEdgeBand(m_v, e.from, e.to - 1, x, std::min(x + 2 * b, m_v.h - 1), kSmoothDURL, m_s.k);
      } else {
        SmoothEdgeBand(m_v, e.from, e.to - 1, std::max(x - b, 0), std::min(x + b, m_v.h - 1), kSmoothDURL, m_s.k);
      }
    }
  }
}

void PaintSlantRow(const TrView& v, const TrEdgeStyle& s, int y, int left, int right)
{
  if (!s.colour) return;
  // The caller passes -1 for a side cut off by the frame, which leaves it unpainted.
  if (left >= 0 && left < v.w) FillRect24(v, left - s.b, y, 2 * s.b + 1, 1, s.color);
  if (right >= 0 && right < v.w) FillRect24(v, right - s.b, y, 2 * s.b + 1, 1, s.color);
}

void SmoothSlantRow(const TrView& v, const TrEdgeStyle& s, int y, int left, int right)
{
  if (!s.smooth) return;
  const int reach = s.colour ? 2 * s.b : s.b;
  if (left >= 0 && left < v.w) SmoothEdgeBand(v, left - reach, left + reach, y, y, kSmoothRLDU2, s.k);
  if (right >= 0 && right < v.w) SmoothEdgeBand(v, right - reach, right + reach, y, y, kSmoothRLDU, s.k);
}
