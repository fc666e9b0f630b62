// Where a clip may go on the strips, and the points a moved clip or edge snaps to.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/Pane.h"

namespace {
bool Lists(const std::vector<CPane*>& list, const CPane* pane)
{
    return std::find(list.begin(), list.end(), pane) != list.end();
}

// No visible clip of `side` other than `pane` and its group's lies under it at `pos`.
bool IsFreeFor(const std::vector<CPane*>& side, const CPane* pane, const CPoint& pos)
{
    for (const CPane* other : side) {
        if (other == pane || !other->IsVisible() || pane->IsInSameGroup(other)) continue;
        if (other->WouldOverlap(pane, pos)) return false;
    }
    return true;
}
}

// pos.x is the start frame and pos.y the strip index. The range is checked before AcceptsStrip and
// the overlap test, so those see only existing strips.
BOOL CFrelDoc::CanPlaceVideoClip(CPane* pane, const CPoint& pos) const
{
    if (!pane || pos.y < 0 || pos.y >= GetVideoStripCount() || pos.x < 0) return FALSE;
    return pane->AcceptsStrip(pos.y) && IsFreeFor(m_video, pane, pos);
}

BOOL CFrelDoc::CanPlaceSoundClip(CPane* pane, const CPoint& pos) const
{
    if (!pane || pos.y < 0 || pos.y >= GetSoundStripCount() || pos.x < 0) return FALSE;
    return IsFreeFor(m_sound, pane, pos);
}

// Tests the span from start to end on a range of strips, where the two methods above test a clip
// moved to one position. Without a clip there is nothing to collide, so the answer is TRUE.
BOOL CFrelDoc::CanPlaceClip(CPane* pane, int start, int strip, int end, int endStrip) const
{
    if (!pane) return TRUE;
    // The difference is taken in 64 bits and clamped: from -2000000000 to 2000000000 it would
    // overflow an int, and is passed as INT32_MAX.
    if (!pane->IsValidLength(int(std::clamp<int64_t>(int64_t(end) - start, INT32_MIN, INT32_MAX)))) return FALSE;
    const std::vector<CPane*>& side = Lists(m_sound, pane) ? m_sound : m_video;
    // The two strips may come in either order.
    const int top = std::min(strip, endStrip), bottom = std::max(strip, endStrip);
    for (const CPane* other : side) {
        if (other == pane || !other->IsVisible() || pane->IsInSameGroup(other)) continue;
        const int s = other->GetStrip();
        if (s < top || s > bottom) continue;
        // The span is tried on the other clip's own strip, so that only its frames decide.
        if (other->Intersects(CPoint(start, s), end)) return FALSE;
    }
    return TRUE;
}

// Only a clip already on an overlay strip, 3 or higher, is given another one. The lowest free
// strip wins, and -1 means none.
int CFrelDoc::FindFreeOverlayStrip(CPane* pane, const CPoint& pos) const
{
    if (!pane || pane->GetStrip() <= 2) return -1;
    for (int s = 3; s < GetVideoStripCount(); ++s)
        if (CanPlaceVideoClip(pane, CPoint(pos.x, s))) return s;
    return -1;
}

int CFrelDoc::FindFreeSoundStrip(CPane* pane, const CPoint& pos) const
{
    for (int s = 0; s < GetSoundStripCount(); ++s)
        if (CanPlaceSoundClip(pane, CPoint(pos.x, s))) return s;
    return -1;
}

// The first target within reach of a candidate wins, not the nearest one. The whole value moves by
// the distance found: value 100 with a candidate at 150 and a target at 153 returns 103.
int CFrelDoc::FindSnap(int value, const std::vector<const CPane*>& excluded,
                       const std::vector<DWORD>& candidates) const
{
    // With 30 frames per cell the reach is 6 frames; below 5 frames per cell it is 0 and snapping
    // is off.
    const int tolerance = m_nFramesPerCell / 5;
    if (tolerance <= 0) return value;
    // Frame 0 is a target even on an empty timeline, and is tried first.
    std::vector<DWORD> targets{0};
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side)
            if (pane->IsVisible() && std::find(excluded.begin(), excluded.end(), pane) == excluded.end())
                pane->GetSnapPoints(targets, 1);
    for (DWORD target : targets)
        for (DWORD candidate : candidates) {
            // The points are read back as signed, so a candidate of -3 stored in a DWORD is 3
            // frames from frame 0, not billions.
            const int64_t d = int64_t(int32_t(target)) - int32_t(candidate);
            if (d >= -tolerance && d <= tolerance) return int(value + d);
        }
    return value;
}

// In mode 1 the clip's snap points are tried as they would lie after a move to value; in other
// modes only value itself is tried.
int CFrelDoc::SnapPosition(int value, CPane* pane, int mode) const
{
    if (!pane) return value;
    std::vector<DWORD> candidates;
    if (mode == 1) {
        pane->GetSnapPoints(candidates, 1);
        // A move to the left relies on unsigned wraparound: from start 50 to value 40 the shift
        // wraps, and adding it to 50 gives 40 again.
        const DWORD shift = DWORD(value) - DWORD(pane->GetStart());
        for (DWORD& c : candidates) c += shift;
    } else {
        candidates.push_back(DWORD(value));
    }
    return FindSnap(value, {pane}, candidates);
}

int CFrelDoc::SnapSetPosition(int x, CPaneSet* set) const
{
    if (!set) return x;
    std::vector<const CPane*> members;
    std::vector<DWORD> candidates;
    for (BOOL video : {TRUE, FALSE})
        for (int i = 0; i < set->GetCount(video); ++i) {
            const CPane* pane = set->GetPane(i, video);
            // Hidden members are excluded too, though they add no candidates, so the set never
            // snaps to itself.
            members.push_back(pane);
            if (!pane->IsVisible()) continue;
            CPoint at;
            set->GetDropPosition(&at, pane, CPoint(x, 0));
            // Marks where this clip's points begin, because each clip has its own shift and the
            // earlier points are already moved.
            const size_t first = candidates.size();
            pane->GetSnapPoints(candidates, 1);
            const DWORD shift = DWORD(at.x) - DWORD(pane->GetStart());
            for (size_t k = first; k < candidates.size(); ++k) candidates[k] += shift;
        }
    return FindSnap(x, members, candidates);
}
