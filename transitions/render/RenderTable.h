#pragma once
// The 22 built-in renderers, in one table. Each entry is what a module exports:
// `declare` fills a block as "GetParams" does (name, defaults, supported flags, custom
// count), `render` draws one frame as "Execute" does. The built-in classes and the shipped
// modules both go through this table, so they render the same bytes.
#include "transitions/render/TrFrame.h"
#include "transitions/render/TransitionParamBlock.h"

struct TrRenderer {
  const char* baseName;     // "BandSlide": the module file BandSlide.frt and the class CTr_BandSlide
  const char* displayName;  // "Band slide": the tool's name
  void (*declare)(TransitionParamBlock& block);
  // Writes the whole destination for progress 0..10000 from A (shown at 0) and B (at 10000),
  // with the border and smoothing the block asks for. All three frames have A's size;
  // the destination is neither A nor B.
  void (*render)(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress,
                 const TransitionParamBlock& block);
};

// The table in class order; `count` receives 22.
const TrRenderer* TrRenderers(int* count);
// The entry of that base name (exact, case-sensitive), or nullptr.
const TrRenderer* FindTrRenderer(const char* baseName);
