#include "project/PaneSet.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "project/Groupper.h"
#include "project/Pane.h"

CPaneSet::CPaneSet(const CPaneSet& other)
{
    for (CPane* pane : other.m_video)
        if (CPane* clone = pane->Clone()) m_video.push_back(clone);
    for (CPane* pane : other.m_sound)
        if (CPane* clone = pane->Clone()) m_sound.push_back(clone);
    RegroupClones();
}

CPaneSet::~CPaneSet() { RemoveAll(); }

void CPaneSet::RemoveAll()
{
    std::vector<CPane*> owned;
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (pane->IsClone()) owned.push_back(pane);
    m_video.clear();
    m_sound.clear();
    // The anchor stays, unless it was one of the clones deleted here: a held
    // pointer to a deleted clip would be read by the next drop.
    if (std::find(owned.begin(), owned.end(), m_pAnchor) != owned.end()) m_pAnchor = nullptr;
    for (CPane* pane : owned) delete pane;
}

void CPaneSet::Forget()
{
    m_video.clear();
    m_sound.clear();
}

CPane* CPaneSet::GetPane(int index, BOOL video) const
{
    const auto& side = Side(video);
    return index >= 0 && size_t(index) < side.size() ? side[size_t(index)] : nullptr;
}

int CPaneSet::Find(const CPane* pane) const
{
    if (!pane) return -1;
    const auto& side = Side(pane->HasPicture());
    auto it = std::find(side.begin(), side.end(), pane);
    return it == side.end() ? -1 : int(it - side.begin());
}

BOOL CPaneSet::OwnsPanes() const
{
    const auto& side = m_video.empty() ? m_sound : m_video;
    return !side.empty() && side.front()->IsClone();
}

BOOL CPaneSet::IsSingleUnit() const { return m_video.size() + m_sound.size() == 1 || IsOneGroup(); }

BOOL CPaneSet::IsOneGroup() const
{
    // The first clip's outermost group is the reference, none included: loose
    // clips moving together are one unit as well. Later clips are compared by
    // their outermost group too, so that a group of groups stays one unit.
    const CGroupper* reference = nullptr;
    bool first = true;
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side) {
            if (first) {
                reference = pane->GetTopGroup();
                first = false;
            } else if (pane->GetTopGroup() != reference) {
                return FALSE;
            }
        }
    return first ? FALSE : TRUE;
}

int CPaneSet::GetEarliestStart() const
{
    bool any = false;
    int earliest = kNoFrame;
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side)
            if (!any || pane->GetStart() < earliest) {
                earliest = pane->GetStart();
                any = true;
            }
    return earliest;
}

void CPaneSet::CloneAll()
{
    std::vector<CPane*> owned;
    for (auto* side : {&m_video, &m_sound})
        for (CPane*& pane : *side)
            if (CPane* clone = pane->Clone()) {
                if (m_pAnchor == pane) m_pAnchor = clone;
                if (pane->IsClone()) owned.push_back(pane);
                pane = clone;
            }
    // Replaced clones of the set's own are deleted, once the new clones no longer
    // point at the groups that go with them.
    if (owned.empty()) return;
    RegroupClones();
    for (CPane* pane : owned) delete pane;
}

void CPaneSet::RegroupClones()
{
    // Only clones are regrouped: a document's own clip in the set keeps its group.
    std::vector<CGroupMember*> work;
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side)
            if (pane->IsClone()) work.push_back(pane);
    std::unordered_map<CGroupper*, CGroupper*> made;
    for (size_t i = 0; i < work.size(); ++i) {
        CGroupMember* entry = work[i];
        CGroupper* old = entry->m_pGroup;
        // A group that already lists the clone is its own (regrouped before).
        if (!old || old->HasMember(entry)) continue;
        CGroupper*& fresh = made[old];
        if (!fresh) {
            fresh = old->IsLink() ? new CGroupperAV : new CGroupper;
            work.push_back(fresh);
        }
        fresh->AppendMember(entry);
        entry->m_pGroup = fresh;
    }
}

void CPaneSet::GetDropPosition(CPoint* out, const CPane* pane, CPoint drop) const
{
    if (!out || !pane) return;
    const CPane* anchor = m_pAnchor ? m_pAnchor : pane;
    const int64_t x = int64_t(pane->GetStart()) + (int64_t(drop.x) - anchor->m_nGrabOffset - anchor->GetStart());
    out->x = int(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    const int follow = int(std::clamp<int64_t>(int64_t(drop.y) + pane->GetStrip() - anchor->GetStrip(), INT32_MIN, INT32_MAX));
    if (!pane->HasPicture()) {
        if (anchor->HasPicture())
            out->y = pane->GetStrip();
        else
            out->y = (pane != anchor && HasSeveral()) ? pane->GetStrip() : follow;
    } else {
        if (!anchor->HasPicture())
            out->y = pane->GetStrip();
        else
            out->y = (pane != anchor && pane->GetStrip() < 3 && HasSeveral()) ? pane->GetStrip() : follow;
    }
}
