// Gaps on the whole timeline (all strips of both sides): finding them one after
// another and closing them.
#include <algorithm>
#include <cstdlib>

#include "project/ComparePanes.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

namespace {
int64_t EndOf(const CPane* pane) { return int64_t(pane->GetStart()) + pane->GetLength(); }

// The first gap after frame `from` among `clips` (sorted by start), skipping clips
// that start at or before `after`; FALSE when the clips leave none.
bool FindGap(const std::vector<CPane*>& clips, int64_t from, int64_t after, int64_t& start, int64_t& end)
{
    int64_t p = from;
    for (const CPane* pane : clips) {
        if (pane->GetStart() <= after) continue;
        if (pane->GetStart() <= p && p <= EndOf(pane)) {
            p = EndOf(pane);
        } else if (pane->GetStart() > p) {
            start = p;
            end = int64_t(pane->GetStart()) - 1;
            return true;
        }
    }
    return false;
}
}

BOOL CFrelDoc::FindHole()
{
    std::vector<CPane*> clips;
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (pane->IsVisible()) clips.push_back(pane);
    if (!clips.empty()) std::qsort(clips.data(), clips.size(), sizeof(CPane*), ComparePanesByPosition);
    int64_t start = 0, end = 0;
    bool found = false;
    if (m_nHoleStart != kNoFrame) found = FindGap(clips, int64_t(m_nHoleEnd) + 1, m_nHoleEnd, start, end);
    // After the last hole the search comes round to the first one again.
    if (!found) found = FindGap(clips, 0, INT64_MIN, start, end);
    if (!found) {
        m_nHoleStart = m_nHoleEnd = kNoFrame;
        return FALSE;
    }
    m_nHoleStart = int(start);
    m_nHoleEnd = int(end);
    SetScrollPos(std::max(0, m_nHoleStart / std::max(m_nFramesPerCell, 1)));
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    return TRUE;
}

void CFrelDoc::DeleteHole()
{
    if (m_nHoleStart == kNoFrame) return;
    const int start = m_nHoleStart, end = m_nHoleEnd;
    m_nHoleStart = m_nHoleEnd = kNoFrame;
    // Edits since the hole was found may have filled it: then nothing moves.
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side)
            if (pane->IsVisible() && pane->GetStart() <= end && EndOf(pane) > start) return;
    const int length = end - start + 1;
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (pane->IsVisible() && pane->GetStart() > end)
                pane->SetPosition(CPoint(pane->GetStart() - length, pane->GetStrip()));
    m_nPreviewStart = m_nPreviewEnd = kNoFrame;
    UpdateAllViews(nullptr, kHintRedraw);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    RecordChange();
    GetProjectServices().mainFrame->RefreshPreview();
}
