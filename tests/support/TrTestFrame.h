#pragma once
// Frames for renderer tests: owned pixels with a distinct pattern per frame, padding
// bytes included, so a misplaced or missing copy shows.
#include "transitions/render/RenderTable.h"
#include "transitions/render/TrCommon.h"

#include <cstdint>
#include <cstring>
#include <vector>

struct TrTestFrame {
  std::vector<uint8_t> bytes;
  TrFrame f;

  TrTestFrame(int w, int h, unsigned seed = 0)
  {
    const int stride = TrFrame::StrideFor(w);
    bytes.assign(static_cast<size_t>(stride) * h, 0);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7 + seed * 61 + (i >> 5) * 3) ^ seed);
    f = TrFrame{bytes.data(), w, h, stride};
  }
  TrTestFrame(const TrTestFrame& o) : bytes(o.bytes), f{bytes.data(), o.f.width, o.f.height, o.f.stride} {}
  TrTestFrame& operator=(const TrTestFrame&) = delete;

  void Fill(uint8_t v) { std::memset(bytes.data(), v, bytes.size()); }
  const uint8_t* Px(int x, int y) const { return bytes.data() + static_cast<size_t>(y) * f.stride + x * 3; }
  bool Same(const TrTestFrame& o) const { return bytes == o.bytes; }
  bool PixelIs(int x, int y, const TrTestFrame& o) const { return std::memcmp(Px(x, y), o.Px(x, y), 3) == 0; }
  bool PixelIs(int x, int y, const uint8_t bgr[3]) const { return std::memcmp(Px(x, y), bgr, 3) == 0; }
  // Whether the pixels agree, row padding left out.
  bool SamePixels(const TrTestFrame& o) const
  {
    for (int y = 0; y < f.height; ++y)
      if (std::memcmp(Px(0, y), o.Px(0, y), static_cast<size_t>(f.width) * 3) != 0) return false;
    return true;
  }
};

// The block a renderer declares, changed by the caller.
inline TransitionParamBlock TrDeclared(const TrRenderer& r)
{
  TransitionParamBlock block;
  r.declare(block);
  return block;
}
