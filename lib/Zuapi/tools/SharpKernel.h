#pragma once
// The 3x3 sharpening shared by the two sharpening tools: centre weight against its neighbours.
#include "lib/Zuapi/tools/ToolSupport.h"

namespace hosttools {

// allNeighbours: the eight neighbours (centre 9, each neighbour -1), else the four direct
// ones (centre 5, each -1). Samples outside the image repeat the edge pixel.
int Sharpen3x3(const ToolImageView& src, ToolImageView& dst, bool allNeighbours);

} // namespace hosttools
