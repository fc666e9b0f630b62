#pragma once
// One row of the emboss relief, many pixels at a time where the machine allows.
#include "platform/win/WinTypes.h"

struct EmbossRowArgs {
    // Brightness rows half a window above, at and below the row, each padded with rx copies of
    // its edge pixel on both sides, so that column x of the image is at index x + rx.
    const BYTE *up, *mid, *down;
    int width, rx;
    int cx, cy;        // direction weights in 1/256
    int channels;      // 1 or 3
    int base[3];       // the base colour's blue, green and red; its brightness for one channel
    BYTE* out;
};

void EmbossRow(const EmbossRowArgs& args);
