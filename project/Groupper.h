#pragma once
// Groups of clips (Group) and links of a movie clip with its sound clip (Link).
#include <vector>

#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"
#include "project/GroupMember.h"

struct StripDrawContext;

// The clip rectangle limited to the update rectangle widened by 4 pixels: where
// group and selection frames are drawn.
CRect GroupFrameRect(const StripDrawContext& ctx);

class CGroupper : public CGroupMember {
    DECLARE_SERIAL(CGroupper)
public:
    CGroupper() = default;
    // Members still pointing at this group are left ungrouped, never dangling.
    ~CGroupper() override;
    CGroupper(const CGroupper&) = delete;
    CGroupper& operator=(const CGroupper&) = delete;

    // Adds a clip or a group; a member that is already grouped brings its
    // outermost group instead.
    void Add(CGroupMember* member);
    // Adds a group that is outermost in its own chain.
    void AddOutermost(CGroupper* group);
    // Appends without touching the member's group pointer (rebuilding among clones).
    void AppendMember(CGroupMember* member) { m_members.push_back(member); }
    void SetGroupSelected(BOOL selected);
    // Ungroups every member, then deletes this group.
    void Dissolve();
    void SetSelected(BOOL selected) override;
    virtual BOOL IsGroup() const { return TRUE; }
    virtual BOOL IsLink() const { return FALSE; }
    virtual void DrawFrame(const StripDrawContext& ctx);

    const std::vector<CGroupMember*>& GetMembers() const { return m_members; }
    bool HasMember(const CGroupMember* member) const;
    // Removes a member from the list only (its group pointer stays as it is).
    void ForgetMember(const CGroupMember* member);

    void Serialize(CArchive& ar) override;

    std::vector<CGroupMember*> m_members;  // not owned

protected:
    // The frame's outer and inner colours.
    virtual COLORREF GetFrameOuterColor() const;
    virtual COLORREF GetFrameInnerColor() const;
};

// The link of a movie clip and its sound clip.
class CGroupperAV : public CGroupper {
    DECLARE_SERIAL(CGroupperAV)
public:
    CGroupperAV() = default;
    BOOL IsGroup() const override { return FALSE; }
    BOOL IsLink() const override { return TRUE; }

protected:
    COLORREF GetFrameOuterColor() const override;
    COLORREF GetFrameInnerColor() const override;
};
