#pragma once
// The value strings the tool-backed filters hand their tools, built from a filter's values
// at the curve-mapped time t.
#include "effects/filters/FilterParameters.h"

// "%d,%d,%d,%d": an odd window of 2 x p + 1 in each direction from parameters 0 (X) and
// 1 (Y), then 0, 0.
CString BuildWindowValues(const CFilterParameters& values, int t);
// "3,3,0,0" at every time.
CString BuildSharpeningValues(const CFilterParameters& values, int t);
// "3,3,0,<angle>,{r,g,b}" with the angle and each colour byte interpolated.
CString BuildEmbossValues(const CFilterParameters& values, int t);
// "<level>,<relief>,<grain>": level 2..32, relief 0..16, grain 0..32 from parameters 0..2.
CString BuildNotePaperValues(const CFilterParameters& values, int t);
