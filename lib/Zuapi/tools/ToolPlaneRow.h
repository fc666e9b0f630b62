#pragma once
// One row of blue, green, red pixels into planes, many pixels at a time where the machine
// allows: the brightness of each pixel (as ToolLuma) and, when asked, each channel apart.
#include "platform/win/WinTypes.h"

// luma receives `width` bytes; blue, green and red are all null or each receive `width` bytes.
void ToolPlaneRow(const BYTE* bgr, int width, BYTE* luma, BYTE* blue, BYTE* green, BYTE* red);
