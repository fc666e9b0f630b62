// The clips beside a transition.
#include "project/FrelDoc.h"
#include "project/PaneVideo.h"

// Walks the picture clips in list order and hands back the first two that IsOnVideoStripAt accepts
// for where.x; a missing one comes back as nullptr.
void CFrelDoc::FindBaseClipsAt(const CPoint& where, CPane** first, CPane** second) const
{
    CPane* found[2] = {nullptr, nullptr};
    int n = 0;
    for (CPane* pane : m_video) {
        const auto* video = dynamic_cast<const CPaneVideo*>(pane);
        if (!video || !video->IsOnVideoStripAt(where.x)) continue;
        found[n++] = pane;
        if (n == 2) break;
    }
    if (first) *first = found[0];
    if (second) *second = found[1];
}
