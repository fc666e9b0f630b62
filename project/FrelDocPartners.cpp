// Movie clips and their sound clips: the partner on the other side of the timeline.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"

namespace {
// Truncated to whole percent, so steps of 0.501 and 0.509 on a base of 1.0 both count as 50. A
// zero base step gives 0 instead of a division by zero.
int SpeedPercent(const CPane* pane)
{
    return pane->m_dBaseStep != 0.0 ? int(pane->m_dStep * 100.0 / pane->m_dBaseStep) : 0;
}

bool Lists(const std::vector<CPane*>& list, const CGroupMember* member)
{
    return std::find(list.begin(), list.end(), member) != list.end();
}
}

// Grouped clips never match here; FindPartnerClip looks through a link group itself before it
// falls back to this test.
BOOL CFrelDoc::IsSyncPartner(const CPane* a, const CPane* b)
{
    return a && b && a != b && a->GetFilePath() == b->GetFilePath() && a->GetStart() == b->GetStart() &&
           a->GetInPoint() == b->GetInPoint() && SpeedPercent(a) == SpeedPercent(b) && a->IsVisible() &&
           b->IsVisible() && !a->m_pGroup && !b->m_pGroup;
}

CPane* CFrelDoc::FindPartnerClip(CPane* clip) const
{
    if (!clip) return nullptr;
    const bool video = Lists(m_video, clip);
    const std::vector<CPane*>& other = video ? m_sound : m_video;
    if (clip->m_pGroup && clip->m_pGroup->IsLink()) {
        for (CGroupMember* member : clip->m_pGroup->GetMembers())
            if (member != clip && Lists(other, member)) return static_cast<CPane*>(member);
        // A linked clip without a member on the other side has no partner; the match by file is
        // not tried.
        return nullptr;
    }
    // Two clips without a file would otherwise compare as having the same path.
    if (clip->GetFilePath().empty()) return nullptr;
    for (CPane* pane : other)
        if (IsSyncPartner(clip, pane)) return pane;
    return nullptr;
}
