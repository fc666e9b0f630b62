#pragma once
// One row of the key's blend: each pixel is ((255 - m) x overlay + m x background) / 255
// with m its mask byte, the background first multiplied by scale / 255 when the overlay
// has a scale plane. Mask 0 and 255 give the overlay and the background exactly.
#include "platform/win/WinTypes.h"

void BlendKeyRow(const BYTE* overlay, const BYTE* background, const BYTE* mask, const BYTE* scale, BYTE* out,
                 int width);
