#pragma once
// Where the movie player shows its pictures: the window layer implements it; tests record.
#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"


class IVideoSurface {
public:
    virtual ~IVideoSurface() = default;
    // One frame, 24-bit bottom-up as `format` says; the pixels are valid during the
    // call only. Called on the player's presentation thread.
    virtual void ShowFrame(const BITMAPINFOHEADER& format, const BYTE* bits, LONGLONG frame) = 0;
    // Queues `message` for the player's window; called from any thread.
    virtual void PostPlayerMessage(UINT message) = 0;
    // The player window's new size, its place and stacking kept.
    virtual void ResizeWindow(CSize size) = 0;
    // The part of the window the video covers.
    virtual void PlaceVideo(const CRect& rect) = 0;
};
