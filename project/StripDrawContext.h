#pragma once
// What the document hands a clip to draw itself on its strip, answer a hit test
// or draw its group frame.
#include <vector>

#include "platform/framework/Geometry.h"

class CDC;

struct StripDrawContext {
    // The strip view's client width in pixels (spaces the repeated alias label).
    int clientWidth = 0;
    CDC* pDC = nullptr;
    int framesPerCell = 1;
    int cellWidth = 80;
    int stripHeight = 60;
    // The clip's rectangle in view coordinates; right is at least left + 4.
    CRect clip;
    // The part of the view being painted.
    CRect update;
    // Cells whose thumbnail was not yet cached; the view repaints them later.
    std::vector<CRect>* pPending = nullptr;
};
