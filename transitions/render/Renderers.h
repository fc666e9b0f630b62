#pragma once
// The 22 renderers: DeclareX fills a block as "GetParams" does, RenderX draws as "Execute" does.
#include "transitions/render/TrFrame.h"
#include "transitions/render/TransitionParamBlock.h"

#include <cstdint>

#define FREL_TR_RENDERER(Name) \
  void Declare##Name(TransitionParamBlock& block); \
  void Render##Name(const TrFrame& a, const TrFrame& b, const TrFrame& dst, int progress, \
                    const TransitionParamBlock& block);

FREL_TR_RENDERER(Crossfade)
FREL_TR_RENDERER(BandSlide)
FREL_TR_RENDERER(IrisSquare)
FREL_TR_RENDERER(Spin)
FREL_TR_RENDERER(CrossStretch)
FREL_TR_RENDERER(Slide)
FREL_TR_RENDERER(Stretch)
FREL_TR_RENDERER(Wipe)
FREL_TR_RENDERER(Swap)
FREL_TR_RENDERER(CenterSplit)
FREL_TR_RENDERER(Split)
FREL_TR_RENDERER(BarnDoors)
FREL_TR_RENDERER(VenetianBlinds)
FREL_TR_RENDERER(SwingIn)
FREL_TR_RENDERER(Doors)
FREL_TR_RENDERER(SpinAway)
FREL_TR_RENDERER(SwingOut)
FREL_TR_RENDERER(CubeSpin)
FREL_TR_RENDERER(IrisRound)
FREL_TR_RENDERER(Funnel)
FREL_TR_RENDERER(RollAway)
FREL_TR_RENDERER(SlidingBoxes)

#undef FREL_TR_RENDERER

// The depths of the cube's two faces at a progress, for a frame w wide (h for 90 and 270).
void CubeSpinDepths(int w, int progress, int64_t* depthB, int64_t* depthA);
