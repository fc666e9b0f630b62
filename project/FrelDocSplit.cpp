// Cutting clips in two, with the clips of their groups, and grouping the new parts
// as the old ones were.
#include <algorithm>
#include <set>

#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"

// Cuts `pane`, and every clip with the same outermost group, at the timeline frame `frame`. The
// right-hand parts are only handed back in the two vectors; the caller adds them to the document's
// lists, which must not grow while they are walked here.
void CFrelDoc::SplitGroupAt(std::vector<CPane*>& newVideo, std::vector<CPane*>& newSound, CPane* pane, int frame)
{
    if (!pane) return;
    std::vector<CPane*> cut{pane};
    if (CGroupper* top = pane->GetTopGroup())
        for (const auto* side : {&m_video, &m_sound})
            for (CPane* other : *side)
                if (other != pane && other->GetTopGroup() == top) cut.push_back(other);
    for (CPane* clip : cut) {
        // Split counts from the clip's own start: a clip at 30 cut at frame 50 has offset 20. The
        // upper bound keeps offset + 1 within an int.
        const int64_t offset = int64_t(frame) - clip->GetStart();
        if (offset < 1 || offset > INT32_MAX - 1) continue;
        // A clip that cannot be cut here is passed over, and the rest of its group is still cut.
        if (!clip->IsFrameValid(int(offset) - 1) || !clip->IsFrameValid(int(offset) + 1)) continue;
        CPane* right = clip->Split(int(offset));
        if (!right) continue;
        // The side comes from the list that holds the old clip, so cutting one group can fill both
        // vectors.
        const bool video = std::find(m_video.begin(), m_video.end(), clip) != m_video.end();
        (video ? newVideo : newSound).push_back(right);
    }
}

// Works in two steps: first each picture is linked with its sync partners, then the parts are
// grouped if they are more than one unit. One linked picture and sound count as one unit and stay
// a plain link; two such pairs are two units and get a common group.
void CFrelDoc::RegroupSplitParts(std::vector<CPane*>& newVideo, std::vector<CPane*>& newSound)
{
    for (CPane* picture : newVideo)
        for (CPane* sound : newSound)
            if (IsSyncPartner(picture, sound)) {
                auto* link = new CGroupperAV;
                link->Add(picture);
                link->Add(sound);
            }
    // The parts become one group when they make more than one unit (a link is one).
    std::set<CGroupMember*> units;
    for (const auto* parts : {&newVideo, &newSound})
        for (CPane* part : *parts) units.insert(part->GetTopGroup() ? static_cast<CGroupMember*>(part->GetTopGroup()) : part);
    if (units.size() < 2) return;
    auto* group = new CGroupper;
    for (const auto* parts : {&newVideo, &newSound})
        for (CPane* part : *parts) group->Add(part);
}

void CFrelDoc::SplitClipAt(const CPoint& where, BOOL video)
{
    // Split mode ends with the click, even when no clip lies under it.
    m_bSplitMode = FALSE;
    CPane* pane = FindClipAt(where, video);
    if (!pane) return;
    std::vector<CPane*> newVideo, newSound;
    SplitGroupAt(newVideo, newSound, pane, where.x);
    if (newVideo.empty() && newSound.empty()) return;
    m_video.insert(m_video.end(), newVideo.begin(), newVideo.end());
    m_sound.insert(m_sound.end(), newSound.begin(), newSound.end());
    RegroupSplitParts(newVideo, newSound);
    CommitEdit();
}

void CFrelDoc::SplitAtTimeSelection()
{
    bool split = false;
    // The end first, so that the piece of the selection keeps its place in the lists.
    for (const int frame : {m_nSelEnd + 1, m_nSelStart}) {
        // Fresh vectors for each edge keep the parts of the two cuts in separate groups.
        std::vector<CPane*> newVideo, newSound;
        for (int s = 0; s < GetVideoStripCount(); ++s)
            SplitGroupAt(newVideo, newSound, FindClipAt(CPoint(frame, s), TRUE), frame);
        for (int s = 0; s < GetSoundStripCount(); ++s)
            SplitGroupAt(newVideo, newSound, FindClipAt(CPoint(frame, s), FALSE), frame);
        // Nothing to cut at one edge must not stop the other from being tried.
        if (newVideo.empty() && newSound.empty()) continue;
        split = true;
        m_video.insert(m_video.end(), newVideo.begin(), newVideo.end());
        m_sound.insert(m_sound.end(), newSound.begin(), newSound.end());
        RegroupSplitParts(newVideo, newSound);
    }
    // Both cuts are committed together, as one edit.
    if (split) CommitEdit();
}
