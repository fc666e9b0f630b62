#pragma once
// The source step of clips that run through a timed source: each project frame
// advances step / 10000 source frames; speed in percent is step / 100.
#include "platform/win/WinTypes.h"
#include "project/ClipMath.h"

class CFrelDoc;
class CPane;

// The source position of clip-relative time `t`: ((in-point + t) x step + 5000) / 10000,
// or the stop frame when it is in use. Not yet truncated.
double SourcePosition(const CPane& clip, double t);
// Lengths and edges of a clip over a source of `sourceLength` frames. A length the clip
// does not take puts the out-point at the source's end, when that lies after the in-point.
void SetLengthWithinSource(CPane& clip, int length, double sourceLength);
// The left edge never goes before the source's first frame, the right edge never past
// its end; with the stop frame in use neither is limited by the source.
int ClampSourceLeftEdge(const CPane& clip, int x);
int ClampSourceRightEdge(const CPane& clip, double sourceLength, int x);
// The "Clip speed" command: a new speed in percent becomes the step, and every set
// mark is rescaled so that it keeps its source frame; the strip cache is cleared.
// Nothing with the stop frame in use. TRUE when the clip changed.
BOOL TrimClipSpeed(CPane& clip, CFrelDoc* doc);
