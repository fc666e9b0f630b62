// A shipped transition module: the two exports over one renderer of the table. It marks no
// edge: the renderer draws its own border and smoothing.
#include "transitions/render/RenderTable.h"

#include <cstdint>
#include <limits>

#ifndef FREL_MODULE_BASE
#error "FREL_MODULE_BASE names the renderer"
#endif

#define FREL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
const TrRenderer* Renderer()
{
  static const TrRenderer* const r = FindTrRenderer(FREL_MODULE_BASE);
  return r;
}
}

FREL_EXPORT void GetParams(TransitionParamBlock* block)
{
  if (block && Renderer()) Renderer()->declare(*block);
}

FREL_EXPORT void Execute(int32_t width, int32_t height, const uint8_t* a, const uint8_t* b, int32_t progress,
                         const TransitionParamBlock* block, uint8_t* dst, uint8_t* /*edgeMask*/)
{
  constexpr int32_t kWidest = (std::numeric_limits<int32_t>::max() - 3) / 3;
  if (!a || !b || !dst || !block || width <= 0 || height <= 0 || width > kWidest || !Renderer()) return;
  const int stride = TrFrame::StrideFor(width);
  // The renderers only read A and B.
  const TrFrame fa{const_cast<uint8_t*>(a), width, height, stride};
  const TrFrame fb{const_cast<uint8_t*>(b), width, height, stride};
  const TrFrame fd{dst, width, height, stride};
  Renderer()->render(fa, fb, fd, progress, *block);
}
