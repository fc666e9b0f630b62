/*
 * Keeps a clip's or group's tie to the group around it, and its selection. Groups nest, so
 * selection is decided at the outermost one, found by following m_pGroup upward. That walk ends
 * only because loading refuses a chain that leads back to its own start.
 */
#include "project/GroupMember.h"

#include "platform/framework/Archive.h"
#include "project/ClipLoadScope.h"
#include "project/Groupper.h"

IMPLEMENT_SERIAL(CGroupMember, CObject, VERSIONABLE_SCHEMA | 3)

CGroupMember::~CGroupMember()
{
    CClipLoadScope::Untrack(this);
    CGroupper* group = m_pGroup;
    // Cleared before Dissolve runs, so this dying object no longer points to the group.
    m_pGroup = nullptr;
    if (group && group->HasMember(this)) group->Dissolve();
}

bool CGroupMember::IsListedInGroup() const { return m_pGroup && m_pGroup->HasMember(this); }

CGroupper* CGroupMember::GetTopGroup() const
{
    CGroupper* top = m_pGroup;
    while (top && top->m_pGroup) top = top->m_pGroup;
    return top;
}

BOOL CGroupMember::IsTopGroupSelected() const
{
    CGroupper* top = GetTopGroup();
    return top ? top->m_bSelected : FALSE;
}

void CGroupMember::SetSelectedShared(BOOL selected)
{
    CGroupper* top = GetTopGroup();
    if (!top)
        SetSelected(selected);
    else if (top->m_bSelected != selected)
        top->SetGroupSelected(selected);
}

void CGroupMember::SetSelected(BOOL selected)
{
    selected = selected ? TRUE : FALSE;
    if (m_bSelected == selected) return;
    // Set before the group is told, so a repeated call with the same value returns early.
    m_bSelected = selected;
    if (CGroupper* top = GetTopGroup()) top->SetGroupSelected(selected);
}

void CGroupMember::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_bSelected);
        ar.WriteObject(m_pGroup);
    } else {
        // Tracked before the first read, so the load scope knows the object if reading throws.
        CClipLoadScope::Track(this);
        DWORD selected;
        ar >> selected;
        m_bSelected = selected ? TRUE : FALSE;
        CGroupper* group = static_cast<CGroupper*>(ar.ReadObject(RUNTIME_CLASS(CGroupper)));
        // A group inside itself has no outermost group, and destroying it would
        // dissolve the half-destroyed object: such a chain is no project.
        for (const CGroupMember* outer = group; outer; outer = outer->m_pGroup)
            if (outer == this) AfxThrowArchiveException(CArchiveException::generic);
        m_pGroup = group;
    }
}
