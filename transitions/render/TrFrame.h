#pragma once
// A 24-bit frame as the transition renderers see it: blue, green, red per pixel,
// rows bottom-up (row 0 is the bottom row), `stride` bytes a row (a multiple of 4).
// Free of the framework and Qt: a transition module links only this folder.
#include <cstdint>

struct TrFrame {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;

  uint8_t* Row(int y) const { return bits + static_cast<int64_t>(y) * stride; }
  static int StrideFor(int width) { return (width * 3 + 3) / 4 * 4; }
};
