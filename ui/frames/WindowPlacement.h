#pragma once
// Where the stored placements put windows on a screen of W x H pixels.
#include <optional>

#include "platform/framework/Geometry.h"

// A floating window's rectangle from its stored X, Y, WIDTH and HEIGHT; none when
// nothing usable is stored (the window then takes half the screen, centred).
std::optional<CRect> PlaceWindowRect(int x, int y, int width, int height, int W, int H);
// Half the screen, centred.
CRect CentredHalfScreen(int W, int H);
// A child frame's rectangle, moved onto the screen; it keeps at least `minSize`
// and never starts beyond the screen's right or bottom edge.
CRect MoveClampedRect(int x, int y, int width, int height, int W, int H, CSize minSize);
