#pragma once
// The source step of clips that run through a timed source: each project frame
// advances step / 10000 source frames; speed in percent is step / 100.
#include "platform/win/WinTypes.h"

class CFrelDoc;
class CPane;

// Truncation into the int range; what is not a number counts 0.
int TruncToInt(double v);
// Truncation into a mark: never below 0 and never the unset mark.
DWORD TruncToMark(double v);
// The source position of clip-relative time `t`: ((in-point + t) x step + 5000) / 10000,
// or the stop frame when it is in use. Not yet truncated.
double SourcePosition(const CPane& clip, double t);
// The "Clip speed" command: a new speed in percent becomes the step, and every set
// mark is rescaled so that it keeps its source frame; the strip cache is cleared.
// Nothing with the stop frame in use. TRUE when the clip changed.
BOOL TrimClipSpeed(CPane& clip, CFrelDoc* doc);
