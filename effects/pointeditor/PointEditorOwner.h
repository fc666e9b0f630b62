#pragma once
// What the control-point editor needs of the window it works in: repainting
// and the mouse capture. The effect editors' windows implement it.
#include "platform/framework/Geometry.h"

class IPointEditorOwner {
public:
    virtual ~IPointEditorOwner() = default;
    // Marks the whole client area for repainting.
    virtual void Invalidate() = 0;
    // Marks part of the client area (client pixels) for repainting.
    virtual void InvalidateRect(const CRect& rect) = 0;
    // Repaints what is marked now, not at the next idle time.
    virtual void UpdateWindow() = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
};
