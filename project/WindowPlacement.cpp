/*
 * Fits window rectangles to a screen of W x H, either by limiting the start and size separately or
 * by keeping the whole rectangle inside.
 */
#include "project/WindowPlacement.h"

#include <algorithm>

namespace {
int ClampStart(int v, int extent)
{
    // With an extent of 1600 the margin is 100, so starts are held between 100 and 1500.
    const int margin = extent / 16;
    if (std::min(v, extent - margin) < margin) return margin;
    if (v >= extent - margin) return extent - margin;
    return v;
}
}

std::optional<CRect> PlaceWindowRect(int x, int y, int width, int height, int W, int H)
{
    const int w = std::min(width, W);
    // The size is cut to the screen but not to the room after the start, so the rectangle may run
    // past the right or bottom edge.
    const int h = std::min(height, H);
    if (w < 1 || h < 1) return std::nullopt;
    const int left = ClampStart(x, W);
    const int top = ClampStart(y, H);
    return CRect(left, top, left + w, top + h);
}

CRect CentredHalfScreen(int W, int H)
{
    const int w = W / 2, h = H / 2;
    const int left = (W - w) / 2, top = (H - h) / 2;
    return {left, top, left + w, top + h};
}

std::optional<CRect> MoveClampedRect(int x, int y, int width, int height, int W, int H, CSize minSize)
{
    int left = std::min(x, W) < 0 ? 0 : std::min(x, W);
    int top = std::min(y, H) < 0 ? 0 : std::min(y, H);
    // 64 bits: stored values may be anything.
    const long long w0 = std::min<long long>((long long)width + left - x, W);
    const long long h0 = std::min<long long>((long long)height + top - y, H);
    if (w0 < 1 || h0 < 1) return std::nullopt;
    const int w = int(std::max<long long>(w0, std::min(minSize.cx, W)));
    const int h = int(std::max<long long>(h0, std::min(minSize.cy, H)));
    // Shifts the rectangle back after sizing: left 900 with width 300 on a screen 1000 wide
    // becomes 700.
    left = std::clamp(left, 0, std::max(0, W - w));
    top = std::clamp(top, 0, std::max(0, H - h));
    return CRect(left, top, left + w, top + h);
}
