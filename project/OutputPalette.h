#pragma once
// The fixed palette of 8-bit output: a 6 x 6 x 6 colour cube and 40 greys, each
// 24-bit colour reduced to its nearest entry through a table over 15-bit RGB.
#include "platform/win/WinTypes.h"

class COutputPalette {
public:
    static const COutputPalette& Get();

    const RGBQUAD* GetColors() const { return m_colors; }
    // The entry nearest to the colour, by its top five bits of each component.
    BYTE Nearest(BYTE r, BYTE g, BYTE b) const { return m_nearest[((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)]; }
    // One bottom-up 24-bit frame into 8-bit rows of ((width x 8 + 31) / 32) x 4 bytes.
    void Reduce(const BYTE* bits, LONG srcStride, LONG width, LONG height, BYTE* out) const;

private:
    COutputPalette();
    RGBQUAD m_colors[256];
    BYTE m_nearest[1 << 15];
};
