// Grouping the selection, linking a movie clip with its sound, and taking groups
// and links apart again.
#include <set>

#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"

namespace {
// The outermost groups of the selected clips, each once, in list order.
template <class Visit>
void ForSelectedTopGroups(const std::vector<CPane*>& video, const std::vector<CPane*>& sound, Visit&& visit)
{
    // Shared by both sides, so a group with clips among the pictures and the sounds is still
    // visited once. Clips outside a group have no top group and are passed over.
    std::set<CGroupper*> seen;
    for (const auto* side : {&video, &sound})
        for (CPane* pane : *side) {
            if (!CFrelDoc::IsPaneSelected(pane)) continue;
            CGroupper* top = pane->GetTopGroup();
            if (top && seen.insert(top).second) visit(top);
        }
}
}

BOOL CFrelDoc::CanGroup() const
{
    // Two or more units among the selected clips: outermost groups or single clips.
    std::set<const CGroupMember*> units;
    // Two selected clips of one group count as one unit, so a group alone cannot be grouped again,
    // but a group and a single clip make two.
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side)
            if (IsPaneSelected(pane))
                units.insert(pane->GetTopGroup() ? static_cast<const CGroupMember*>(pane->GetTopGroup()) : pane);
    return units.size() >= 2;
}

BOOL CFrelDoc::CanUngroup() const
{
    BOOL found = FALSE;
    ForSelectedTopGroups(m_video, m_sound, [&](CGroupper* top) { found = found || top->IsGroup(); });
    return found;
}

BOOL CFrelDoc::IsSelectionLinked() const
{
    BOOL found = FALSE;
    ForSelectedTopGroups(m_video, m_sound, [&](CGroupper* top) { found = found || top->IsLink(); });
    return found;
}

BOOL CFrelDoc::CanLink() const
{
    // Exactly one clip is selected because FindPartnerClip supplies the other half of the link.
    if (GetSelectedCount() != 1) return FALSE;
    CPane* pane = GetFirstSelectedClip();
    return !pane->m_pGroup && pane->HasSound() && FindPartnerClip(pane);
}

void CFrelDoc::GroupSelection()
{
    if (!CanGroup()) return;
    auto* group = new CGroupper;
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (IsPaneSelected(pane)) group->Add(pane);
    DeselectAll();
    // The group is selected as a whole after the single selections are cleared, so the new unit is
    // what the user goes on working with.
    group->SetGroupSelected(TRUE);
    CommitEdit();
}

void CFrelDoc::UngroupSelection()
{
    // The groups are collected first: DeselectAll would leave the walk nothing to find, and
    // dissolving during the walk would change the groups it is reading.
    std::vector<CGroupper*> tops;
    ForSelectedTopGroups(m_video, m_sound, [&](CGroupper* top) { tops.push_back(top); });
    if (tops.empty()) return;
    DeselectAll();
    // Links are not filtered out, so this takes them apart as well as ordinary groups.
    for (CGroupper* top : tops) top->Dissolve();
    CommitEdit();
}

void CFrelDoc::LinkSelection()
{
    if (!CanLink()) return;
    // Both clips are fetched before DeselectAll, because the first is found through the selection.
    CPane* pane = GetFirstSelectedClip();
    CPane* partner = FindPartnerClip(pane);
    auto* link = new CGroupperAV;
    link->Add(pane);
    link->Add(partner);
    DeselectAll();
    link->SetGroupSelected(TRUE);
    CommitEdit();
}
