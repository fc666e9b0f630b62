// Clips dragged onto the strips or into the bin: the feedback while a drag runs
// and the drops of clip sets and transitions.
#include <algorithm>

#include "platform/framework/View.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"

// Handles clips dragged onto the strips or into the bin. A drag first snaps the position, asks
// whether the whole set fits and then outlines the target rectangles; the drop repeats the same
// steps, so it lands where the outline was. Positions are worked out for every clip of the
// source's selection before any clip is cloned or moved. Clips from another document are cloned
// and handed over, after which the source's selection forgets them. Transitions follow a shorter
// path that also fits their length to the clips beside them.
void CFrelDoc::GetClipFileNames(std::vector<CString>* names) const
{
    if (!names) return;
    for (const auto* side : {&m_video, &m_sound})
        for (const CPane* pane : *side) {
            const CString& path = pane->m_strPath;
            // The list is not cleared first, so calls on several documents can build one list
            // without duplicates.
            if (!path.empty() && std::find(names->begin(), names->end(), path) == names->end())
                names->push_back(path);
        }
}

void CFrelDoc::SetStripsFeedback(BOOL video, const CRectList* rects)
{
    auto* view = dynamic_cast<IStripDragFeedback*>(GetStripsView(video));
    // Covers both a strips view that does not exist and one that cannot show feedback.
    if (!view) return;
    if (rects) view->SetDragFeedback(*rects);
    else view->ClearDragFeedback();
}

void CFrelDoc::ClearDragFeedback()
{
    SetStripsFeedback(TRUE, nullptr);
    SetStripsFeedback(FALSE, nullptr);
}

BOOL CFrelDoc::CanDropSet(CFrelDoc* source, const CPoint& at) const
{
    if (!source) return FALSE;
    CPaneSet& set = source->m_selection;
    if (!set.IsSingleUnit()) return FALSE;
    const CPane* anchor = set.GetAnchor();
    for (BOOL video : {TRUE, FALSE})
        for (int i = 0; i < set.GetCount(video); ++i) {
            CPane* pane = set.GetPane(i, video);
            CPoint pos;
            set.GetDropPosition(&pos, pane, at);
            if (video ? CanPlaceVideoClip(pane, pos) : CanPlaceSoundClip(pane, pos)) continue;
            // The anchor is the clip under the mouse position and must fit exactly there; the
            // others may move to a free strip, and one clip without any refuses the whole set.
            if (pane == anchor) return FALSE;
            if ((video ? FindFreeOverlayStrip(pane, pos) : FindFreeSoundStrip(pane, pos)) < 0) return FALSE;
        }
    return TRUE;
}

void CFrelDoc::CollectDropPositions(CPaneSet* set, const CPoint& at, std::vector<CPoint>& video,
                                    std::vector<CPoint>& sound) const
{
    video.clear();
    sound.clear();
    if (!set) return;
    for (BOOL isVideo : {TRUE, FALSE})
        for (int i = 0; i < set->GetCount(isVideo); ++i) {
            CPane* pane = set->GetPane(i, isVideo);
            CPoint pos;
            set->GetDropPosition(&pos, pane, at);
            if (!(isVideo ? CanPlaceVideoClip(pane, pos) : CanPlaceSoundClip(pane, pos))) {
                const int free = isVideo ? FindFreeOverlayStrip(pane, pos) : FindFreeSoundStrip(pane, pos);
                // Makes the same choice as CanDropSet. Without a free strip the position stays as
                // it was, so the result is only meaningful after CanDropSet has agreed.
                if (free >= 0) pos.y = free;
            }
            (isVideo ? video : sound).push_back(pos);
        }
}

void CFrelDoc::CollectDropRects(CPaneSet* set, const CPoint& at, CRectList& video, CRectList& sound) const
{
    std::vector<CPoint> positions[2];
    CollectDropPositions(set, at, positions[0], positions[1]);
    video.clear();
    sound.clear();
    for (int side = 0; side < 2; ++side)
        for (size_t i = 0; i < positions[side].size(); ++i) {
            const CPoint& pos = positions[side][i];
            // Index i is valid for both lists, because one position is collected for each clip, in
            // the set's order.
            const int length = set->GetPane(int(i), side == 0)->GetLength();
            (side == 0 ? video : sound).push_back(GetStripRect(pos.x, pos.y, length));
        }
}

DROPEFFECT CFrelDoc::ShowSetDragFeedback(CFrelDoc* source, const CPoint& at)
{
    if (!source) return DROPEFFECT_NONE;
    CPaneSet& set = source->m_selection;
    // Only the time snaps; the strip stays as given. DropClipSet snaps the same way, which keeps
    // outline and drop together.
    const CPoint drop(SnapSetPosition(at.x, &set), at.y);
    if (!CanDropSet(source, drop)) return DROPEFFECT_NONE;
    CRectList video, sound;
    CollectDropRects(&set, drop, video, sound);
    SetStripsFeedback(TRUE, &video);
    SetStripsFeedback(FALSE, &sound);
    // A drop from another project copies, whether its set holds clones or not.
    return set.OwnsPanes() || source != this ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CFrelDoc::TakeDroppedClip(CPane* pane, BOOL video)
{
    // Clones are not in this document's lists yet and must be added; clips moved within the
    // project already are.
    if (pane->IsClone()) {
        pane->ClearCloneFlag();
        if (video) AddVideoClip(pane);
        else AddSoundClip(pane);
    }
    pane->ChangeRate(m_nFrameRate);
    pane->m_nDisplayMode = m_nDisplayMode;
}

void CFrelDoc::ReleaseTakenSet(CFrelDoc* source)
{
    // Its clips are this document's now: its next collection must not look at them.
    source->m_selection.Forget();
    source->m_selection.SetAnchor(nullptr);
}

void CFrelDoc::DropClipSet(CFrelDoc* source, const CPoint& at, BOOL drop)
{
    if (!drop || !source) return;
    CPaneSet& set = source->m_selection;
    const CPoint snapped(SnapSetPosition(at.x, &set), at.y);
    if (!CanDropSet(source, snapped)) return;
    std::vector<CPoint> targets[2];
    // Done before cloning and before any clip is placed, because placing one clip would change
    // which strips are free for the next. The loop below matches targets to clips by index.
    CollectDropPositions(&set, snapped, targets[0], targets[1]);
    if (source != this) {
        set.CloneAll();
        set.RegroupClones();
    } else if (set.OwnsPanes()) {
        set.RegroupClones();
    }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < set.GetCount(side == 0); ++i) {
            CPane* pane = set.GetPane(i, side == 0);
            TakeDroppedClip(pane, side == 0);
            ShowPlacedClip(pane, targets[side][size_t(i)]);
        }
    if (source != this) ReleaseTakenSet(source);
    // For a drop within the project this is the dropped set itself; for a foreign one it clears
    // this document's old selection.
    m_selection.RemoveAll();
}

CPoint CFrelDoc::FitTransition(CPane* transition, const CPoint& at)
{
    // Looks at strips 0 and 2, on either side of the transition strip, for the two clips the
    // transition would join.
    CPane* a = FindClipAt(CPoint(at.x, 0), TRUE);
    CPane* b = FindClipAt(CPoint(at.x, 2), TRUE);
    if (!a || !b) return at;
    const CPoint over(std::max(a->GetStart(), b->GetStart()), at.y);
    // The overlap runs from the later start to the earlier end. With clips at 0 to 100 and 80 to
    // 140, the transition starts at 80 and gets length 20. The sums are 64-bit so that a start
    // near the int limit cannot overflow.
    const int64_t end = std::min(int64_t(a->GetStart()) + a->GetLength(), int64_t(b->GetStart()) + b->GetLength());
    if (end - over.x > 0) transition->SetLength(int(end - over.x));
    return CanPlaceVideoClip(transition, over) ? over : at;
}

BOOL CFrelDoc::ShowTransitionDragFeedback(CPane* transition, const CPoint& at)
{
    if (!transition) return FALSE;
    const CPoint pos(SnapPosition(at.x, transition, 1), at.y);
    if (!CanPlaceVideoClip(transition, pos)) return FALSE;
    const CRectList rects{GetStripRect(pos.x, pos.y, transition->GetLength())};
    SetStripsFeedback(TRUE, &rects);
    return TRUE;
}

void CFrelDoc::DropTransition(CPane* transition, int x, int strip, BOOL drop)
{
    if (!transition) return;
    // The document takes the clip whether it is dropped or not.
    if (!drop) {
        delete transition;
        return;
    }
    // Fitted before the clip is added to the document, so the transition cannot meet itself in the
    // search for neighbours or in the placement check.
    const CPoint at = FitTransition(transition, CPoint(SnapPosition(x, transition, 1), strip));
    AddVideoClip(transition);
    transition->ChangeRate(m_nFrameRate);
    transition->m_nDisplayMode = m_nDisplayMode;
    ShowPlacedClip(transition, at);
    m_selection.RemoveAll();
}

void CFrelDoc::AddClipsFromDocument(CFrelDoc* source, BOOL drop)
{
    if (!drop || !source) return;
    CPaneSet& set = source->m_selection;
    if (source != this) {
        set.CloneAll();
        set.RegroupClones();
    }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < set.GetCount(side == 0); ++i) {
            CPane* pane = set.GetPane(i, side == 0);
            TakeDroppedClip(pane, side == 0);
            // Being in the bin simply means belonging to the document while not being visible on
            // the timeline.
            pane->SetVisible(FALSE);
        }
    // Clips may just have left the timeline, so a remembered hole or preview range no longer
    // describes it.
    m_nHoleStart = m_nHoleEnd = kNoFrame;
    m_nPreviewStart = m_nPreviewEnd = kNoFrame;
    if (source != this) ReleaseTakenSet(source);
    else set.RemoveAll();
}
