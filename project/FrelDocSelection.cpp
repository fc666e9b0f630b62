// The document's selection: flags on the clips (through their groups) and the
// selection set gathered from them.
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"

BOOL CFrelDoc::IsPaneSelected(const CPane* pane) { return pane->m_bSelected || pane->IsTopGroupSelected(); }

int CFrelDoc::GetSelectedCount() const
{
    int n = 0;
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side)
            if (IsPaneSelected(pane)) ++n;
    return n;
}

CPane* CFrelDoc::GetFirstSelectedClip() const
{
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (IsPaneSelected(pane)) return pane;
    return nullptr;
}

BOOL CFrelDoc::IsSingleVideoSelected() const
{
    if (GetSelectedCount() != 1) return FALSE;
    const CPane* pane = GetFirstSelectedClip();
    return pane->HasPicture() && pane->GetStrip() != 1;
}

void CFrelDoc::DeselectAll()
{
    // Every group on the chain is cleared, so a group left over after an ungroup
    // never comes back selected.
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side) {
            pane->m_bSelected = FALSE;
            for (CGroupper* g = pane->m_pGroup; g; g = g->m_pGroup) g->m_bSelected = FALSE;
        }
}

void CFrelDoc::SelectClip(CPane* pane, BOOL select)
{
    if (!pane) return;
    pane->SetSelected(select);
    if (select) m_selection.SetAnchor(pane);
}

BOOL CFrelDoc::SelectClipAt(CPoint where, BOOL video)
{
    for (CPane* pane : video ? m_video : m_sound) {
        if (!pane->IsVisible() || !pane->Contains(where)) continue;
        SelectClip(pane, TRUE);
        pane->m_nGrabOffset = where.x - pane->GetStart();
        return TRUE;
    }
    return FALSE;
}

void CFrelDoc::AddSelectedClips(CPaneSet* set, const CPane* anchor, BOOL cloneVisible, BOOL cloneHidden)
{
    // The anchor is kept only when it is collected: a set never holds on to a clip
    // it does not list.
    set->SetAnchor(nullptr);
    for (int side = 0; side < 2; ++side) {
        const BOOL video = side == 0;
        for (CPane* pane : video ? m_video : m_sound) {
            if (!IsPaneSelected(pane)) continue;
            CPane* member = pane;
            if (pane->IsVisible() ? cloneVisible : cloneHidden) {
                if (CPane* copy = pane->Clone()) {
                    copy->SetVisible(pane->IsVisible());
                    member = copy;
                }
            }
            if (video) set->AddVideoPane(member);
            else set->AddSoundPane(member);
            if (pane == anchor) set->SetAnchor(member);
        }
    }
    if (set->OwnsPanes()) set->RegroupClones();
}

void CFrelDoc::CollectSelection(BOOL clone, CPaneSet* set)
{
    if (!set) return;
    // The document's own set is emptied whichever set is filled (its clones go),
    // and so is the set being filled, so that it never holds a clip twice.
    m_selection.RemoveAll();
    const CPane* anchor = m_selection.GetAnchor();
    if (set != &m_selection) set->RemoveAll();
    AddSelectedClips(set, anchor, clone, FALSE);
}
