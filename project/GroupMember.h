#pragma once
// The part of a clip or a group that takes part in grouping: its selected flag
// and the group or link that directly encloses it.
#include "platform/framework/Object.h"

class CArchive;
class CGroupper;

class CGroupMember : public CObject {
    DECLARE_SERIAL(CGroupMember)
public:
    CGroupMember() = default;
    // A member still listed by its group dissolves that group (and so, in turn,
    // every group above it).
    ~CGroupMember() override;

    void SetGroup(CGroupper* group) { m_pGroup = group; }
    CGroupper* GetGroup() const { return m_pGroup; }
    // The outermost enclosing group, or null when not grouped.
    CGroupper* GetTopGroup() const;
    BOOL IsTopGroupSelected() const;
    // Selects through the outermost group when there is one.
    void SetSelectedShared(BOOL selected);
    virtual void SetSelected(BOOL selected);
    BOOL IsSelected() const { return m_bSelected; }

    void Serialize(CArchive& ar) override;

    CGroupper* m_pGroup = nullptr;  // not owned
    BOOL m_bSelected = FALSE;

protected:
    // A copy takes the group pointer without entering the group's member list.
    CGroupMember(const CGroupMember& other) : CObject(), m_pGroup(other.m_pGroup), m_bSelected(FALSE) {}
    CGroupMember& operator=(const CGroupMember&) = delete;
    // True when the enclosing group lists this member.
    bool IsListedInGroup() const;
};
