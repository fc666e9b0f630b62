/*
 * Blends A into B byte by byte, taking each step from a table built once per frame.
 */
#include "transitions/render/Renderers.h"
#include "transitions/render/TrCommon.h"

void DeclareCrossfade(TransitionParamBlock& block)
{
  TrDeclareBlock(block, "Cross dissolve", 0);
}

void RenderCrossfade(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                     const TransitionParamBlock&)
{
  if (TrBegin(a, b, dst, progress)) return;
  // (B - A) x progress / 10000 for every difference, truncated toward zero.
  int16_t step[511];
  // The offset 255 maps differences -255..255 to indices 0..510; at progress 5000, -255 gives
  // -127.
  for (int d = -255; d <= 255; ++d) step[d + 255] = static_cast<int16_t>(d * progress / 10000);
  const int64_t n = static_cast<int64_t>(dst.stride) * dst.height;
  const uint8_t* pa = a.bits;
  const uint8_t* pb = b.bits;
  uint8_t* pd = dst.bits;
  // Row padding is blended too, so all three frames need the same stride.
  for (int64_t i = 0; i < n; ++i) pd[i] = static_cast<uint8_t>(pa[i] + step[pb[i] - pa[i] + 255]);
}
