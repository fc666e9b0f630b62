#pragma once
// The drawing operations the renderers share. Every rectangle is clipped to the view;
// columns c0..c1 and rows r0..r1 are inclusive, spans x0..x1 - 1 are half open.
#include "transitions/render/TrView.h"

#include <cstdint>

// The colour of a border in frame byte order.
struct TrColor {
  uint8_t bgr[3] = {0, 0, 0};
};

// Copies w x h pixels from (sx, sy) of src to (dx, dy) of dst, row by row with block
// copies. Both views have the same orientation and size.
void CopyRect24(const TrView& dst, int dx, int dy, const TrView& src, int sx, int sy, int w, int h);
// Copies the whole frame, row padding included.
void CopyFrame24(const TrFrame& dst, const TrFrame& src);
// Nearest-pixel stretch: destination column j takes source column sx + j x sw / dw,
// destination row i takes source row sy + i x sh / dh. The source rectangle lies in src.
void StretchCopyRect(const TrView& dst, int dx, int dy, int dw, int dh,
                     const TrView& src, int sx, int sy, int sw, int sh);
// count pixels from dst on, pixel j taking source pixel (first + j) x num / den of the
// row that starts at src. Incremental, no division per pixel.
void SampleRow(uint8_t* dst, ptrdiff_t dps, const uint8_t* src, ptrdiff_t sps, int count,
               int64_t first, int64_t num, int64_t den);
// A panel row: columns inset .. inset + count - 1 of row y take the source row squeezed
// to W - 2 x inset pixels (pixel j from source column j x W / (W - 2 inset)).
void PanelRow(const TrView& dst, int y, const TrView& src, int srow, int inset, int count);
void FillRect24(const TrView& dst, int x, int y, int w, int h, const TrColor& c);
// The columns x - b .. x + b - 1 of rows y0 .. y1 - 1.
void FillBorderColumn(const TrView& dst, int x, int b, int y0, int y1, const TrColor& c);
// The rows y - b .. y + b - 1 of columns x0 .. x1 - 1.
void FillBorderRow(const TrView& dst, int y, int b, int x0, int x1, const TrColor& c);

// The four smoothing passes: each channel becomes (neighbour x k + itself x (64 - k)) / 64,
// the neighbour already smoothed in the pass's direction.
void SmoothRightward(const TrView& v, int c0, int c1, int r0, int r1, int k);
void SmoothLeftward(const TrView& v, int c0, int c1, int r0, int r1, int k);
void SmoothUpward(const TrView& v, int c0, int c1, int r0, int r1, int k);
void SmoothDownward(const TrView& v, int c0, int c1, int r0, int r1, int k);

// Pass orders by code: 0 right, 1 left, 2 up, 3 down; 4 left, right, up, down;
// 8 right, left, up, down; 12 up, down, right, left; 14 up, down, left, right;
// 16 down, up, right, left; 18 down, up, left, right; 20 and 22 right, left, down, up.
// Any other code does nothing.
enum TrSmoothCode {
  kSmoothRight = 0, kSmoothLeft = 1, kSmoothUp = 2, kSmoothDown = 3,
  kSmoothLRUD = 4, kSmoothRLUD = 8, kSmoothUDRL = 12, kSmoothUDLR = 14,
  kSmoothDURL = 16, kSmoothDULR = 18, kSmoothRLDU = 20, kSmoothRLDU2 = 22
};
void SmoothEdgeBand(const TrView& v, int c0, int c1, int r0, int r1, int code, int k);
