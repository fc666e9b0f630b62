#pragma once
// The sample pictures of the program folder that the transition options dialog previews
// with: "end.bmp" is its first picture (A), "start.bmp" its second (B).
#include "platform/win/WinTypes.h"

class CImage;

constexpr const char kStartSample[] = "start.bmp";
constexpr const char kEndSample[] = "end.bmp";

// Reads `fileName` of the program folder, an uncompressed 24-bit bottom-up bitmap file,
// and resamples it smoothly into `out`. FALSE, with `out` as it was, when the file is
// missing, cut short or not such a bitmap.
BOOL ReadSamplePicture(const char* fileName, CImage* out);
