/*
 * Holds the constant table that ties each base name to its display name, declare function and
 * render function, and offers it whole or by name lookup.
 */
#include "transitions/render/RenderTable.h"

#include "transitions/render/Renderers.h"

#include <cstring>

namespace {
// Wipe expands to {"Wipe", "Wipe", DeclareWipe, RenderWipe}, so key and functions always agree.
// The display name is typed by hand and has to match the one its Declare function passes to
// TrDeclareBlock.
#define FREL_TR_ENTRY(Name, Display) {#Name, Display, Declare##Name, Render##Name}
// In class order.
constexpr TrRenderer kRenderers[] = {
    FREL_TR_ENTRY(Crossfade, "Cross dissolve"),
    FREL_TR_ENTRY(BandSlide, "Band slide"),
    FREL_TR_ENTRY(IrisSquare, "Iris square"),
    FREL_TR_ENTRY(Spin, "Spin"),
    FREL_TR_ENTRY(CrossStretch, "Cross stretch"),
    FREL_TR_ENTRY(Slide, "Slide"),
    FREL_TR_ENTRY(Stretch, "Stretch"),
    FREL_TR_ENTRY(Wipe, "Wipe"),
    FREL_TR_ENTRY(Swap, "Swap"),
    FREL_TR_ENTRY(CenterSplit, "Center split"),
    FREL_TR_ENTRY(Split, "Split"),
    FREL_TR_ENTRY(BarnDoors, "Barn doors"),
    FREL_TR_ENTRY(VenetianBlinds, "Venetian blinds"),
    FREL_TR_ENTRY(SwingIn, "Swing in"),
    FREL_TR_ENTRY(Doors, "Doors"),
    FREL_TR_ENTRY(SpinAway, "Spin away"),
    FREL_TR_ENTRY(SwingOut, "Swing out"),
    FREL_TR_ENTRY(CubeSpin, "Cube spin"),
    FREL_TR_ENTRY(IrisRound, "Iris round"),
    FREL_TR_ENTRY(Funnel, "Funnel"),
    FREL_TR_ENTRY(RollAway, "Roll away"),
    FREL_TR_ENTRY(SlidingBoxes, "Sliding boxes"),
};
#undef FREL_TR_ENTRY
constexpr int kCount = sizeof kRenderers / sizeof kRenderers[0];
// Adding or removing an entry stops the build until this number is changed too.
static_assert(kCount == 22);
}

const TrRenderer* TrRenderers(int* count)
{
  if (count) *count = kCount;
  return kRenderers;
}

// Searches by base name, not display name: "Crossfade" is found, "Cross dissolve" is not. The
// result points into the static table and must not be freed.
const TrRenderer* FindTrRenderer(const char* baseName)
{
  // strcmp must not be given a null pointer.
  if (!baseName) return nullptr;
  for (const TrRenderer& r : kRenderers)
    if (std::strcmp(r.baseName, baseName) == 0) return &r;
  return nullptr;
}
