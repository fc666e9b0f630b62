#pragma once
// What a strips view shows while clips are dragged over the strips: the places
// the clips would take, drawn by inverting so that drawing twice erases.
#include <vector>

#include "platform/framework/Geometry.h"

using CRectList = std::vector<CRect>;

class IStripDragFeedback {
public:
    virtual ~IStripDragFeedback() = default;
    // Shows `rects` in place of the rectangles shown so far.
    virtual void SetDragFeedback(const CRectList& rects) = 0;
    virtual void ClearDragFeedback() = 0;
};
