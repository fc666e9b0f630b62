#pragma once
// Where the stored placements put windows on a screen of W x H pixels.
#include <optional>

#include "platform/framework/Geometry.h"

// A floating window's rectangle from its stored X, Y, WIDTH and HEIGHT; none when
// nothing usable is stored (the window then takes half the screen, centred).
std::optional<CRect> PlaceWindowRect(int x, int y, int width, int height, int W, int H);
// Half the screen, centred.
CRect CentredHalfScreen(int W, int H);
// A child frame's rectangle from its stored X, Y, WIDTH and HEIGHT: a corner left of
// or above the screen moves to its edge and the size grows by as much, the size is
// cut to the screen; the frame keeps at least `minSize` and never starts beyond the
// screen's right or bottom edge. None when that size comes out below 1 (nothing
// usable is stored: the default layout applies).
std::optional<CRect> MoveClampedRect(int x, int y, int width, int height, int W, int H, CSize minSize);
