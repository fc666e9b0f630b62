#pragma once
// A frame seen in one of four orientations, so each renderer draws its sideways and
// mirrored variants with one piece of code: x runs along a view row, y from the view's
// bottom row up. Transposed, view rows are the frame's columns (the bottom row becomes
// the left column); flipped, the view's bottom row is the frame's top row (or right column).
#include "transitions/render/TrFrame.h"

#include <cstddef>
#include <cstdint>

struct TrView {
  uint8_t* bits = nullptr;    // the frame's first byte
  uint8_t* origin = nullptr;  // pixel (0, 0)
  int w = 0;
  int h = 0;
  ptrdiff_t ps = 3;  // bytes to the next pixel of a view row
  ptrdiff_t ls = 0;  // bytes to the next view row
  bool transposed = false;
  bool flipped = false;
  int stride = 0;

  uint8_t* Px(int x, int y) const { return origin + x * ps + y * ls; }

  // The frame's rectangle (left, bottom, width, height) under a view rectangle.
  void FrameRect(int x, int y, int cw, int ch, int* fx, int* fy, int* fw, int* fh) const {
    const int vy = flipped ? h - y - ch : y;
    if (transposed) { *fx = vy; *fy = x; *fw = ch; *fh = cw; }
    else { *fx = x; *fy = vy; *fw = cw; *fh = ch; }
  }
};

TrView MakeTrView(const TrFrame& f, bool transposed = false, bool flipped = false);
