/*
 * Maps clip time to source frames and keeps speed changes, lengths and edges within the source.
 */
#include "project/SourceStep.h"

#include <algorithm>
#include <climits>

#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

double SourcePosition(const CPane& clip, double t)
{
    if (clip.m_bUseStopFrame) return double(clip.m_nStopFrame);
    // The 5000 is half a frame, so truncating the result rounds to the nearest: time 1 at step
    // 5000 from in-point 0 gives 1.0.
    return ((double(clip.GetInPoint()) + t) * clip.m_dStep + 5000.0) * 0.0001;
}

BOOL TrimClipSpeed(CPane& clip, CFrelDoc* doc)
{
    if (clip.m_bUseStopFrame) return FALSE;
    ClipSpeedRequest request;
    // A step of 12345 is offered as 123 %, and accepting that unchanged still sets 12300.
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
    // The new step is stored after the marks because their rescaling reads the old one: mark 100
    // going from step 10000 to 20000 becomes 50.
    clip.m_dStep = step;
    clip.m_cache.Clear();
    return TRUE;
}

void SetLengthWithinSource(CPane& clip, int length, double sourceLength)
{
    if (length < 1) return;
    if (clip.IsValidLength(length)) {
        clip.m_marks[1] = clip.m_marks[0] + DWORD(length);
        return;
    }
    const int end = TruncToInt(sourceLength);
    if (end > clip.GetInPoint()) clip.m_marks[1] = DWORD(end);
}

int ClampSourceLeftEdge(const CPane& clip, int x)
{
    // The qualified call skips any override, so an override can use this function without
    // recursing.
    const int xl = clip.CPane::ClampLeftEdge(x);
    if (clip.m_bUseStopFrame) return xl;
    // A clip starting at 100 with in-point 30 can reach back to 70, where its in-point would be 0.
    const int64_t first = int64_t(clip.GetStart()) - clip.GetInPoint();
    return int(std::max<int64_t>(xl, std::max<int64_t>(first, INT_MIN)));
}

int ClampSourceRightEdge(const CPane& clip, double sourceLength, int x)
{
    const int xr = std::max(x, clip.GetStart());
    if (clip.m_bUseStopFrame) return xr;
    const double limit = double(clip.GetStart()) + sourceLength - clip.GetInPoint();
    return double(xr) < limit ? xr : TruncToInt(limit);
}
