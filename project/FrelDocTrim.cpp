// Marks set from the insert point, and the repair of overlaps after a tuning.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

namespace {
// Moves the start and leaves the end where it was. A clip at 100 with in point 20 and length 50,
// trimmed to 110, gets in point 30 and length 40 and still ends at 150. The new start must lie
// inside the clip, or the length is no longer positive.
void TrimHead(CPane* pane, int newStart)
{
    const int d = newStart - pane->GetStart();
    const int length = pane->GetLength() - d;
    pane->SetInPoint(pane->GetInPoint() + d);
    pane->SetLength(length);
    pane->SetPosition(CPoint(newStart, pane->GetStrip()));
}

// The end is exclusive: a clip at 100 of length 50 holds 100 to 149.
bool IsInside(const CPane* pane, int f)
{
    return pane && pane->GetStart() <= f && int64_t(f) < int64_t(pane->GetStart()) + pane->GetLength();
}
}

void CFrelDoc::MarkIn()
{
    CPane* pane = GetFirstSelectedClip();
    const int f = m_nInsertFrame;
    if (!IsInside(pane, f) || f == pane->GetStart()) return;
    // Found before the clip moves: a sync partner is one at the same start.
    CPane* partner = FindPartnerClip(pane);
    TrimHead(pane, f);
    if (partner) {
        // The partner takes over the trimmed clip's in point and length instead of being trimmed
        // by itself, so the two match exactly.
        partner->SetInPoint(pane->GetInPoint());
        partner->SetLength(pane->GetLength());
        partner->SetPosition(CPoint(f, partner->GetStrip()));
    }
    CommitEdit();
}

void CFrelDoc::MarkOut()
{
    CPane* pane = GetFirstSelectedClip();
    const int f = m_nInsertFrame;
    // Marking out on the first frame would leave no frame at all.
    if (!IsInside(pane, f) || f == pane->GetStart()) return;
    CPane* partner = FindPartnerClip(pane);
    // The marked frame is the first one left out: marking out at 130 a clip that starts at 100
    // keeps 100 to 129.
    pane->SetLength(f - pane->GetStart());
    if (partner) partner->SetLength(pane->GetLength());
    CommitEdit();
}

// Only `pane` gives way; its neighbours on the strip stay as they are. Clips of its own group may
// overlap it.
void CFrelDoc::TrimToNeighbours(CPane* pane)
{
    if (!pane) return;
    const bool video = std::find(m_video.begin(), m_video.end(), pane) != m_video.end();
    for (const CPane* other : video ? m_video : m_sound) {
        if (!pane->IsVisible()) break;
        if (other == pane || !other->IsVisible() || other->GetStrip() != pane->GetStrip() ||
            pane->IsInSameGroup(other))
            continue;
        // Read anew for each neighbour, since an earlier one may already have shortened the clip.
        const int64_t s0 = pane->GetStart(), e = s0 + pane->GetLength();
        const int64_t s = other->GetStart(), e2 = s + other->GetLength();
        if (s >= e || e2 <= s0) continue;
        // A neighbour that starts later cuts the clip off at its start, even if it ends inside the
        // clip; what lay behind it is dropped.
        if (s > s0)
            pane->SetLength(int(s - s0));
        else if (e2 < e)
            TrimHead(pane, int(e2));
        else
            pane->SetVisible(FALSE);  // covered: it stays in the bin
    }
    CommitEdit();
}

void CFrelDoc::AddStrip()
{
    if (m_bContextVideo) ++m_nOverlayStrips;
    else ++m_nSoundStrips;
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    RecordChange();
    GetProjectServices().mainFrame->RefreshPreview();
}

// Every overlay strip can go, but one sound strip stays.
BOOL CFrelDoc::CanRemoveStrip() const { return m_bContextVideo ? m_nOverlayStrips > 0 : m_nSoundStrips > 1; }

void CFrelDoc::RemoveStrip()
{
    if (!CanRemoveStrip()) return;
    if (m_bContextVideo) --m_nOverlayStrips;
    else --m_nSoundStrips;
    HideClipsBeyondStrips();
    CommitEdit();
}
