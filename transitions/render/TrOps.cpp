/*
 * Copies, stretches, fills and blends pixels for the renderers. Rectangles are clipped with
 * ClipSpan, then either mapped by FrameRect to frame rows for plain byte runs, or walked through
 * Px with the view's own pixel and line steps, so turned views need no separate code. The
 * smoothing functions clip their band, leave out the line that has no neighbour and hand the rest
 * to Pass; SmoothEdgeBand chains up to four of them. Smoothing works in place, so direction and
 * order change the result.
 */
#include "transitions/render/TrOps.h"

#include <algorithm>
#include <cstring>

namespace {
inline void Copy3(uint8_t* d, const uint8_t* s)
{
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

// Clips [a, a + n) to [0, limit); returns the count left and the skipped lead.
inline int ClipSpan(int& a, int n, int limit, int* lead)
{
  int from = std::max(a, 0);
  // The sum is taken in 64 bits so a large n cannot overflow. With a = -3, n = 10 and limit 5, a
  // becomes 0, lead 3 and the count 5.
  int to = std::min<int64_t>(static_cast<int64_t>(a) + n, limit);
  *lead = from - a;
  a = from;
  return to > from ? to - from : 0;
}

inline void Blend(uint8_t* p, const uint8_t* n, int k)
{
  // The weights add up to 64, so the shifted sum fits a byte as long as k lies in 0 to 64.
  const int keep = 64 - k;
  p[0] = static_cast<uint8_t>((n[0] * k + p[0] * keep) >> 6);
  p[1] = static_cast<uint8_t>((n[1] * k + p[1] * keep) >> 6);
  p[2] = static_cast<uint8_t>((n[2] * k + p[2] * keep) >> 6);
}

// Clips the inclusive band to the view; false when nothing is left.
bool ClipBand(const TrView& v, int& c0, int& c1, int& r0, int& r1)
{
  c0 = std::max(c0, 0);
  r0 = std::max(r0, 0);
  c1 = std::min(c1, v.w - 1);
  r1 = std::min(r1, v.h - 1);
  return c0 <= c1 && r0 <= r1;
}
}

void CopyRect24(const TrView& dst, int dx, int dy, const TrView& src, int sx, int sy, int w, int h)
{
  int lead;
  // Each clip shifts the other view's start by the same lead, so pixels stay paired: dx = -2 with
  // w = 10 and sx = 0 leaves 8 columns from sx = 2.
  int n = ClipSpan(dx, w, dst.w, &lead);
  sx += lead;
  n = ClipSpan(sx, n, src.w, &lead);
  dx += lead;
  int m = ClipSpan(dy, h, dst.h, &lead);
  sy += lead;
  m = ClipSpan(sy, m, src.h, &lead);
  dy += lead;
  if (n <= 0 || m <= 0) return;
  int fx, fy, fw, fh, gx, gy, gw, gh;
  dst.FrameRect(dx, dy, n, m, &fx, &fy, &fw, &fh);
  src.FrameRect(sx, sy, n, m, &gx, &gy, &gw, &gh);
  for (int i = 0; i < fh; ++i)
    std::memcpy(dst.bits + static_cast<int64_t>(fy + i) * dst.stride + fx * 3,
                src.bits + static_cast<int64_t>(gy + i) * src.stride + gx * 3, static_cast<size_t>(fw) * 3);
}

void CopyFrame24(const TrFrame& dst, const TrFrame& src)
{
  // One block copy covers all rows, so dst must have the stride and height of src.
  std::memcpy(dst.bits, src.bits, static_cast<size_t>(src.stride) * src.height);
}

void SampleRow(uint8_t* dst, ptrdiff_t dps, const uint8_t* src, ptrdiff_t sps, int count,
               int64_t first, int64_t num, int64_t den)
{
  if (count <= 0 || den <= 0) return;
  // col and rem hold the quotient and remainder of the current position. With num 3, den 5 and
  // first 0 the source columns are 0, 0, 1, 1, 2.
  const int64_t v = first * num;
  int64_t col = v / den, rem = v % den;
  const int64_t q = num / den, r = num % den;
  if (dps == 3 && sps == 3) {
    for (int j = 0; j < count; ++j, dst += 3) {
      Copy3(dst, src + col * 3);
      col += q;
      rem += r;
      // rem and r are both below den, so one carry is enough.
      if (rem >= den) { ++col; rem -= den; }
    }
    return;
  }
  for (int j = 0; j < count; ++j, dst += dps) {
    Copy3(dst, src + col * sps);
    col += q;
    rem += r;
    if (rem >= den) { ++col; rem -= den; }
  }
}

void StretchCopyRect(const TrView& dst, int dx, int dy, int dw, int dh,
                     const TrView& src, int sx, int sy, int sw, int sh)
{
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  int j0, i0;
  const int n = ClipSpan(dx, dw, dst.w, &j0);
  const int m = ClipSpan(dy, dh, dst.h, &i0);
  if (n <= 0 || m <= 0) return;
  for (int i = 0; i < m; ++i) {
    const int srow = sy + static_cast<int>(static_cast<int64_t>(i0 + i) * sh / dh);
    // j0 passes the clipped lead on as the first index, so a partly hidden stretch samples the
    // same columns as a whole one.
    SampleRow(dst.Px(dx, dy + i), dst.ps, src.Px(sx, srow), src.ps, n, j0, sw, dw);
  }
}

void PanelRow(const TrView& dst, int y, const TrView& src, int srow, int inset, int count)
{
  // With a width of 100 and an inset of 10, den is 80 and pixel 40 comes from source column 50.
  const int den = dst.w - 2 * inset;
  if (y < 0 || y >= dst.h || srow < 0 || srow >= src.h || inset < 0 || den <= 0) return;
  count = std::min(count, dst.w - inset);
  SampleRow(dst.Px(inset, y), dst.ps, src.Px(0, srow), src.ps, count, 0, dst.w, den);
}

void FillRect24(const TrView& dst, int x, int y, int w, int h, const TrColor& c)
{
  int lead;
  const int n = ClipSpan(x, w, dst.w, &lead);
  const int m = ClipSpan(y, h, dst.h, &lead);
  if (n <= 0 || m <= 0) return;
  int fx, fy, fw, fh;
  dst.FrameRect(x, y, n, m, &fx, &fy, &fw, &fh);
  for (int i = 0; i < fh; ++i) {
    uint8_t* p = dst.bits + static_cast<int64_t>(fy + i) * dst.stride + fx * 3;
    for (int j = 0; j < fw; ++j, p += 3) Copy3(p, c.bgr);
  }
}

void FillBorderColumn(const TrView& dst, int x, int b, int y0, int y1, const TrColor& c)
{
  if (b <= 0 || y1 <= y0) return;
  FillRect24(dst, x - b, y0, 2 * b, y1 - y0, c);
}

void FillBorderRow(const TrView& dst, int y, int b, int x0, int x1, const TrColor& c)
{
  if (b <= 0 || x1 <= x0) return;
  FillRect24(dst, x0, y - b, x1 - x0, 2 * b, c);
}

namespace {
// count bytes of p blended with the bytes of n; the two runs do not overlap.
void BlendBytes(uint8_t* __restrict p, const uint8_t* __restrict n, int count, int k)
{
  const int keep = 64 - k;
  for (int i = 0; i < count; ++i) p[i] = static_cast<uint8_t>((n[i] * k + p[i] * keep) >> 6);
}

// Pixels independent of each other along the run (count pixels, `step` apart), each
// blended with its neighbour `toNeighbour` bytes away. Contiguous runs go byte-wise.
void BlendRun(uint8_t* p, ptrdiff_t step, ptrdiff_t toNeighbour, int count, int k)
{
  // The pixels do not depend on each other, so a run going backwards in memory can start from its
  // far end and use the forward byte loop.
  if (step == -3) {
    p -= static_cast<ptrdiff_t>(count - 1) * 3;
    step = 3;
  }
  if (step == 3) {
    BlendBytes(p, p + toNeighbour, count * 3, k);
    return;
  }
  for (int i = 0; i < count; ++i, p += step) Blend(p, p + toNeighbour, k);
}

// One pass: along the pass the pixels form chains (each blended with the one before it
// in the chain, already done); across the pass the chains are independent, so whichever
// axis runs through memory contiguously is the inner loop.
void Pass(const TrView& v, int a0, int a1, int c0, int c1, ptrdiff_t along, ptrdiff_t across,
          uint8_t* (*at)(const TrView&, int, int), ptrdiff_t toNeighbour, int k)
{
  // True when neighbouring chains sit side by side in memory; then a whole line is blended before
  // moving along the pass, which keeps the order inside every chain.
  const bool acrossRuns = across == 3 || across == -3;
  if (acrossRuns) {
    const int dir = a1 >= a0 ? 1 : -1;
    for (int a = a0;; a += dir) {
      BlendRun(at(v, a, c0), across, toNeighbour, c1 - c0 + 1, k);
      if (a == a1) break;
    }
    return;
  }
  // Four chains at a time, so one chain's latency hides behind the others'.
  const int dir = a1 >= a0 ? 1 : -1;
  const ptrdiff_t step = along * dir;
  int c = c0;
  for (; c + 3 <= c1; c += 4) {
    uint8_t* p0 = at(v, a0, c);
    uint8_t* p1 = at(v, a0, c + 1);
    uint8_t* p2 = at(v, a0, c + 2);
    uint8_t* p3 = at(v, a0, c + 3);
    for (int a = a0;; a += dir, p0 += step, p1 += step, p2 += step, p3 += step) {
      // The neighbour was blended one step earlier, so a value spreads along the chain: after a 0,
      // pixels of 64 at k = 32 become 32, then 48.
      Blend(p0, p0 + toNeighbour, k);
      Blend(p1, p1 + toNeighbour, k);
      Blend(p2, p2 + toNeighbour, k);
      Blend(p3, p3 + toNeighbour, k);
      if (a == a1) break;
    }
  }
  for (; c <= c1; ++c) {
    uint8_t* p = at(v, a0, c);
    for (int a = a0;; a += dir, p += step) {
      Blend(p, p + toNeighbour, k);
      if (a == a1) break;
    }
  }
}

// Both address a pixel by column and row; the argument order lets Pass put its own along index
// first.
uint8_t* ColumnRow(const TrView& v, int c, int r) { return v.Px(c, r); }
uint8_t* RowColumn(const TrView& v, int r, int c) { return v.Px(c, r); }
}

void SmoothRightward(const TrView& v, int c0, int c1, int r0, int r1, int k)
{
  // Column 0 has no left neighbour. A band of column 0 alone must stop here, or Pass would take
  // the reversed bounds as a leftward run and read before the first column.
  if (!ClipBand(v, c0, c1, r0, r1) || std::max(c0, 1) > c1) return;
  Pass(v, std::max(c0, 1), c1, r0, r1, v.ps, v.ls, ColumnRow, -v.ps, k);
}

void SmoothLeftward(const TrView& v, int c0, int c1, int r0, int r1, int k)
{
  if (!ClipBand(v, c0, c1, r0, r1)) return;
  const int from = c1 == v.w - 1 ? c1 - 1 : c1;
  // For a band of only the last column, from is below c0, and Pass would turn round and read past
  // the edge.
  if (from < c0) return;
  Pass(v, from, c0, r0, r1, v.ps, v.ls, ColumnRow, v.ps, k);
}

void SmoothUpward(const TrView& v, int c0, int c1, int r0, int r1, int k)
{
  if (!ClipBand(v, c0, c1, r0, r1) || std::max(r0, 1) > r1) return;
  Pass(v, std::max(r0, 1), r1, c0, c1, v.ls, v.ps, RowColumn, -v.ls, k);
}

void SmoothDownward(const TrView& v, int c0, int c1, int r0, int r1, int k)
{
  if (!ClipBand(v, c0, c1, r0, r1)) return;
  const int from = r1 == v.h - 1 ? r1 - 1 : r1;
  if (from < r0) return;
  Pass(v, from, r0, c0, c1, v.ls, v.ps, RowColumn, v.ls, k);
}

void SmoothEdgeBand(const TrView& v, int c0, int c1, int r0, int r1, int code, int k)
{
  using Pass = void (*)(const TrView&, int, int, int, int, int);
  static constexpr Pass R = SmoothRightward, L = SmoothLeftward, U = SmoothUpward, D = SmoothDownward;
  Pass order[4] = {nullptr, nullptr, nullptr, nullptr};
  switch (code) {
    case kSmoothRight: order[0] = R; break;
    case kSmoothLeft: order[0] = L; break;
    case kSmoothUp: order[0] = U; break;
    case kSmoothDown: order[0] = D; break;
    case kSmoothLRUD: order[0] = L; order[1] = R; order[2] = U; order[3] = D; break;
    case kSmoothRLUD: order[0] = R; order[1] = L; order[2] = U; order[3] = D; break;
    case kSmoothUDRL: order[0] = U; order[1] = D; order[2] = R; order[3] = L; break;
    case kSmoothUDLR: order[0] = U; order[1] = D; order[2] = L; order[3] = R; break;
    case kSmoothDURL: order[0] = D; order[1] = U; order[2] = R; order[3] = L; break;
    case kSmoothDULR: order[0] = D; order[1] = U; order[2] = L; order[3] = R; break;
    case kSmoothRLDU:
    case kSmoothRLDU2: order[0] = R; order[1] = L; order[2] = D; order[3] = U; break;
    default: return;
  }
  // Each pass works on what the previous ones left and gets the unclipped band; unused slots are
  // null.
  for (Pass p : order)
    if (p) p(v, c0, c1, r0, r1, k);
}
