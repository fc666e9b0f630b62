/*
 * Keeps the clips and groups of a running load in a per-thread stack of scopes. Objects enter the
 * innermost scope through Track and leave through Untrack. After reading, the loader can call
 * CheckStructure and then Release; without Release, the destructor deletes what is still tracked.
 */
#include "project/ClipLoadScope.h"

#include <algorithm>
#include <unordered_map>

#include "project/Groupper.h"
#include "project/Pane.h"

namespace {
// The innermost scope of this thread; the outer ones follow through m_pPrevious.
thread_local CClipLoadScope* t_active = nullptr;
}

CClipLoadScope::CClipLoadScope() : m_pPrevious(t_active) { t_active = this; }

CClipLoadScope::~CClipLoadScope()
{
    t_active = m_pPrevious;
    if (m_bReleased) return;
    // Cut every link first: deleting then dissolves nothing and follows no chain,
    // however damaged the links are.
    std::vector<CGroupMember*> members(m_members.begin(), m_members.end());
    // The set is emptied before the deletions, which walk the separate copy, because a dying
    // member may call Untrack.
    m_members.clear();
    for (CGroupMember* m : members) {
        m->m_pGroup = nullptr;
        if (auto* g = dynamic_cast<CGroupper*>(m)) g->m_members.clear();
    }
    for (CGroupMember* m : members) delete m;
}

void CClipLoadScope::Release()
{
    m_bReleased = true;
    m_members.clear();
}

void CClipLoadScope::Track(CGroupMember* member)
{
    if (t_active) t_active->m_members.insert(member);
}

void CClipLoadScope::Untrack(CGroupMember* member)
{
    // Searches outward, since an object of an outer load can go away while a nested one is active.
    for (CClipLoadScope* s = t_active; s; s = s->m_pPrevious)
        if (s->m_members.erase(member)) return;
}

BOOL CClipLoadScope::IsFileChecked(const std::string& path)
{
    return t_active && t_active->m_checkedFiles.count(path) ? TRUE : FALSE;
}

void CClipLoadScope::MarkFileChecked(const std::string& path)
{
    if (t_active) t_active->m_checkedFiles.insert(path);
}

BOOL CClipLoadScope::CheckStructure(const std::vector<CPane*>& video, const std::vector<CPane*>& sound) const
{
    std::unordered_set<const CGroupMember*> listed;
    for (const auto* list : {&video, &sound})
        for (CPane* pane : *list)
            if (!pane || !m_members.count(pane) || !listed.insert(pane).second) return FALSE;

    for (CGroupMember* m : m_members) {
        auto* group = dynamic_cast<CGroupper*>(m);
        if (!group && !listed.count(m)) return FALSE;  // a clip outside both lists
        if (m->m_pGroup) {
            if (!m_members.count(m->m_pGroup)) return FALSE;
            const auto& others = m->m_pGroup->m_members;
            // Exactly one entry: 0 means the group does not know its member, 2 or more a repeat.
            if (std::count(others.begin(), others.end(), m) != 1) return FALSE;
        }
        if (group) {
            if (group->m_members.empty()) return FALSE;
            for (CGroupMember* member : group->m_members)
                if (!member || !m_members.count(member) || member->m_pGroup != group) return FALSE;
        }
    }
    // Every chain must end within as many steps as there are groups.
    const size_t limit = m_members.size();
    // The loop above proved that each group pointer leads to a tracked object, so the chains can
    // be followed. With 3 members, a fourth step can only mean a loop.
    for (CGroupMember* m : m_members) {
        size_t steps = 0;
        for (CGroupper* g = m->m_pGroup; g; g = g->m_pGroup)
            if (++steps > limit) return FALSE;
    }
    return TRUE;
}
