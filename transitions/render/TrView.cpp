/*
 * Sets up the origin and the two byte steps that Px multiplies, without copying pixels.
 */
#include "transitions/render/TrView.h"

TrView MakeTrView(const TrFrame& f, bool transposed, bool flipped)
{
  TrView v;
  v.transposed = transposed;
  v.flipped = flipped;
  v.stride = f.stride;
  v.bits = f.bits;
  if (!transposed) {
    v.w = f.width;
    v.h = f.height;
    v.ps = 3;
    v.ls = flipped ? -static_cast<ptrdiff_t>(f.stride) : f.stride;
    // An empty frame has no last row, so its origin stays at bits.
    v.origin = flipped && f.height > 0 ? f.Row(f.height - 1) : f.bits;
  } else {
    v.w = f.height;
    v.h = f.width;
    v.ps = f.stride;
    v.ls = flipped ? -3 : 3;
    v.origin = flipped && f.width > 0 ? f.bits + (f.width - 1) * 3 : f.bits;
  }
  return v;
}
