// Taking clips off the timeline; they stay in the bin.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/Pane.h"

void CFrelDoc::HideSelection()
{
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (IsPaneSelected(pane)) pane->SetVisible(FALSE);
    SetScrollPos(std::min(m_nScrollPos, GetCellCount() - 1));
}

void CFrelDoc::HideClipsBeyondStrips()
{
    // Only clips on the timeline are looked at: a bin clip's stale strip number
    // must not take its group's clips off the timeline.
    std::vector<CPane*> beyond;
    for (CPane* pane : m_video)
        if (pane->IsVisible() && pane->GetStrip() >= GetVideoStripCount()) beyond.push_back(pane);
    for (CPane* pane : m_sound)
        if (pane->IsVisible() && pane->GetStrip() >= GetSoundStripCount()) beyond.push_back(pane);
    if (!beyond.empty()) {
        DeselectAll();
        for (CPane* pane : beyond) pane->SetSelected(TRUE);
        HideSelection();
    }
    SetScrollPos(std::min(m_nScrollPos, GetCellCount() - 1));
}
