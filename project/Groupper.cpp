/*
 * Keeps clips and inner groups in a tree held by two links, the member list in the group and the
 * back pointer in the member. Adding sets both links; dissolving or destroying a group clears the
 * back pointers that still name it. Selection spreads down through the lists, and a frame is two
 * nested rectangles whose colours the link class replaces. Members are not owned, so no member is
 * deleted here.
 */
#include "project/Groupper.h"

#include <algorithm>

#include "platform/framework/Archive.h"
#include "platform/gdi/DC.h"
#include "project/StripDrawContext.h"

IMPLEMENT_SERIAL(CGroupper, CGroupMember, 3)
IMPLEMENT_SERIAL(CGroupperAV, CGroupper, 3)

CGroupper::~CGroupper()
{
    // A listed member may point at another group, since AppendMember leaves the pointer alone;
    // only pointers to this group are cleared.
    for (CGroupMember* member : m_members)
        if (member->m_pGroup == this) member->m_pGroup = nullptr;
    m_members.clear();
}

bool CGroupper::HasMember(const CGroupMember* member) const
{
    return std::find(m_members.begin(), m_members.end(), member) != m_members.end();
}

void CGroupper::ForgetMember(const CGroupMember* member)
{
    m_members.erase(std::remove(m_members.begin(), m_members.end(), member), m_members.end());
}

void CGroupper::Add(CGroupMember* member)
{
    if (!member || member == this) return;
    CGroupper* outer = member->GetTopGroup();
    // For a clip already in group G, G itself becomes the member here and the clip stays in G, so
    // existing groups are nested rather than taken apart.
    if (outer && outer != this) {
        AddOutermost(outer);
        return;
    }
    if (outer == this) return;  // already inside this group
    m_members.push_back(member);
    member->m_pGroup = this;
}

void CGroupper::AddOutermost(CGroupper* group)
{
    if (!group || group == this || HasMember(group)) return;
    // A group that already encloses this one cannot also lie inside it.
    if (GetTopGroup() == group) return;
    m_members.push_back(group);
    group->m_pGroup = this;
}

void CGroupper::SetGroupSelected(BOOL selected)
{
    // Brought to TRUE or FALSE so that the comparison with the stored flag holds for other
    // non-zero values.
    selected = selected ? TRUE : FALSE;
    if (m_bSelected == selected) return;
    // Set before the members are visited: a call that comes back to this group with the same value
    // then ends at the check above.
    m_bSelected = selected;
    // The loop runs over a copy, so a change of m_members during the calls cannot invalidate it.
    const std::vector<CGroupMember*> members = m_members;
    for (CGroupMember* member : members) member->SetSelectedShared(selected);
}

// Goes straight down to the members, without the outermost group and without the early return of
// SetGroupSelected, so members are set even when this group's flag already matches.
void CGroupper::SetSelected(BOOL selected)
{
    CGroupMember::SetSelected(selected);
    const std::vector<CGroupMember*> members = m_members;
    for (CGroupMember* member : members) member->SetSelected(selected);
}

void CGroupper::Dissolve()
{
    for (CGroupMember* member : m_members)
        if (member->m_pGroup == this) member->m_pGroup = nullptr;
    m_members.clear();
    // The group must have been created with new, and the caller must not touch it after this call.
    delete this;
}

COLORREF CGroupper::GetFrameOuterColor() const { return RGB(255, 255, 255); }
COLORREF CGroupper::GetFrameInnerColor() const { return RGB(0, 0, 0); }
COLORREF CGroupperAV::GetFrameOuterColor() const { return RGB(255, 0, 0); }
COLORREF CGroupperAV::GetFrameInnerColor() const { return RGB(0, 0, 255); }

CRect GroupFrameRect(const StripDrawContext& ctx)
{
    // Long clips are framed only around the painted part, 4 pixels beyond it, so
    // the frame's ends stay outside the update rectangle.
    CRect r = ctx.clip;
    // With an update rectangle from 100 to 300, a clip from 0 to 1000 is cut to 96 to 304.
    if (r.left < ctx.update.left - 4) r.left = ctx.update.left - 4;
    if (r.right > ctx.update.right + 4) r.right = ctx.update.right + 4;
    return r;
}

void CGroupper::DrawFrame(const StripDrawContext& ctx)
{
    if (!ctx.pDC) return;
    CDC& dc = *ctx.pDC;
    CRect r = GroupFrameRect(ctx);
    r.DeflateRect(6, 6);
    const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, GetFrameOuterColor()));
    // Rectangle also fills with the current brush; a hollow one keeps the clip's picture visible
    // inside the frame.
    const CBrush oldBrush = dc.SelectBrush(CBrush::Hollow());
    dc.Rectangle(r);
    r.DeflateRect(1, 1);
    // The pen returned here is the outer one, so it is dropped; oldPen already holds the one to
    // put back.
    dc.SelectPen(CPen(PS_SOLID, GetFrameInnerColor()));
    dc.Rectangle(r);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

void CGroupper::Serialize(CArchive& ar)
{
    CGroupMember::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_members.size());
        for (CGroupMember* member : m_members) ar.WriteObject(member);
    } else {
        m_members.clear();
        const size_t count = ar.ReadCount();
        for (size_t i = 0; i < count; ++i) {
            CObject* member = ar.ReadObject(RUNTIME_CLASS(CGroupMember));
            // The loops over m_members use each pointer unchecked, so a null entry fails the whole
            // read.
            if (!member) AfxThrowArchiveException(CArchiveException::generic);
            m_members.push_back(static_cast<CGroupMember*>(member));
        }
    }
}
