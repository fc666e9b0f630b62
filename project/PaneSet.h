#pragma once
// A set of clips travelling together: the selection being dragged, copied or
// pasted, and the clip clipboard. It owns the clips that are clones.
#include <vector>

#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"

class CPane;

class CPaneSet {
public:
    CPaneSet() = default;
    // Clones every clip of `other` (video side, then sound side) and rebuilds the
    // groups among the clones; the anchor is not copied.
    CPaneSet(const CPaneSet& other);
    CPaneSet& operator=(const CPaneSet&) = delete;
    virtual ~CPaneSet();

    // Deletes the clips it owns (clone flag set), then empties both sides; the
    // anchor stays unless it was one of the deleted clones.
    void RemoveAll();
    void AddVideoPane(CPane* pane) { m_video.push_back(pane); }
    void AddSoundPane(CPane* pane) { m_sound.push_back(pane); }
    void SetAnchor(CPane* pane) { m_pAnchor = pane; }
    CPane* GetAnchor() const { return m_pAnchor; }

    int GetCount(BOOL video) const { return int(Side(video).size()); }
    CPane* GetPane(int index, BOOL video) const;
    // The clip's position on its side (chosen by HasPicture), or -1.
    int Find(const CPane* pane) const;
    BOOL OwnsPanes() const;
    BOOL HasSeveral() const { return m_video.size() + m_sound.size() > 1; }
    BOOL IsSingleUnit() const;
    BOOL IsOneGroup() const;
    // The smallest start of all clips; -999999 for an empty set.
    int GetEarliestStart() const;
    // Replaces every clip by its clone; replaced clips of a document stay its own,
    // replaced clones are deleted (the new clones are then regrouped already).
    void CloneAll();
    // Gives the clones groups of their own, mirroring each clone's own group.
    void RegroupClones();
    // Where `pane` goes when the set is dropped with the mouse at `drop`
    // (frame, strip), held by the anchor where it was picked up.
    void GetDropPosition(CPoint* out, const CPane* pane, CPoint drop) const;

    // Lets go of every clip without deleting any (they were taken over).
    void Forget();

private:
    const std::vector<CPane*>& Side(BOOL video) const { return video ? m_video : m_sound; }

    std::vector<CPane*> m_video;
    std::vector<CPane*> m_sound;
    CPane* m_pAnchor = nullptr;
};
