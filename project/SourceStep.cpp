#include "project/SourceStep.h"

#include <climits>

#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

int TruncToInt(double v)
{
    if (!(v == v)) return 0;
    if (v <= double(INT_MIN)) return INT_MIN;
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

DWORD TruncToMark(double v)
{
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFEu;  // never the unset mark
    return DWORD(v);
}

double SourcePosition(const CPane& clip, double t)
{
    if (clip.m_bUseStopFrame) return double(clip.m_nStopFrame);
    return ((double(clip.GetInPoint()) + t) * clip.m_dStep + 5000.0) * 0.0001;
}

BOOL TrimClipSpeed(CPane& clip, CFrelDoc* doc)
{
    if (clip.m_bUseStopFrame) return FALSE;
    ClipSpeedRequest request;
    request.speed = TruncToInt(clip.m_dStep * 0.01);
    request.units = doc ? doc->GetTimeUnits() : 0;
    request.frameRate = clip.m_nRate;
    request.duration = clip.GetLength();
    if (!GetProjectServices().dialogs->RunClipSpeed(request)) return FALSE;
    // A speed of 0 % or less gives no step to run through the source: nothing changes.
    if (request.speed <= 0) return FALSE;
    const double step = request.speed * 100.0;
    if (step == clip.m_dStep) return FALSE;
    // Each mark keeps its source frame.
    for (DWORD& mark : clip.m_marks)
        if (mark != kUnsetMark) mark = TruncToMark((double(mark) * clip.m_dStep + 0.5) / step);
    clip.m_dStep = step;
    clip.m_cache.Clear();
    return TRUE;
}
