// Editing the volume envelope of a sound clip on the sound strips with the mouse.
#include <algorithm>

#include "project/FrelDoc.h"
#include "project/PaneSound.h"

namespace {
// Turns mouse positions on the sound strips into changes of a clip's volume envelope. Each method
// looks up the clip with FindClipAt and gives up unless it is a CPaneSound. Tracking sets the hot
// point, dragging then moves that point's level, and adding or deleting works on a source frame.
// Adding and deleting commit at once, while a drag commits only on its closing call, the one whose
// mouse.x is kNoFrame.
constexpr int kMaxLevel = 256;
}

BOOL CFrelDoc::TrackEnvelopePoint(const CPoint& where, const CPoint& mouse)
{
    // Without a frame there is no clip to look up, so the call goes to all sound clips, whichever
    // held the hot point. `|=` does not short-circuit, so no clip is skipped after the first
    // change.
    if (mouse.x == kNoFrame) {
        BOOL changed = FALSE;
        for (CPane* pane : m_sound)
            if (auto* sound = dynamic_cast<CPaneSound*>(pane))
                changed |= sound->SetHotPoint(MakeStripDrawContext(sound, nullptr, CRect(), 0, nullptr), mouse);
        return changed;
    }
    auto* sound = dynamic_cast<CPaneSound*>(FindClipAt(where, FALSE));
    if (!sound) return FALSE;
    return sound->SetHotPoint(MakeHitContext(sound, where, mouse), mouse);
}

void CFrelDoc::DragEnvelopeLevel(const CPoint& where, const CPoint& mouse, int firstStrip)
{
    auto* sound = dynamic_cast<CPaneSound*>(FindClipAt(where, FALSE));
    if (!sound) return;
    if (mouse.x == kNoFrame) {
        sound->EnvelopeChanged();
        CommitEdit();
        return;
    }
    const CRect strip = MakeStripDrawContext(sound, nullptr, CRect(), 0, nullptr, firstStrip).clip;
    const int64_t middle = (int64_t(strip.top) + strip.bottom) / 2;
    // The strip's middle is kUnityLevel and a full strip height spans 256 levels: at height 64, a
    // mouse 16 pixels above the middle gives 16 * 256 / 64 = 64 above kUnityLevel.
    const int64_t level = (middle - mouse.y) * 256 / std::max(m_nStripHeight, 1) + kUnityLevel;
    sound->SetHotPointLevel(int(std::clamp<int64_t>(level, 0, kMaxLevel)));
}

BOOL CFrelDoc::AddEnvelopePoint(const CPoint& where)
{
    auto* sound = dynamic_cast<CPaneSound*>(FindClipAt(where, FALSE));
    if (!sound) return FALSE;
    // Timeline frame to source frame: a clip starting at 100 with in point 20, hit at 130, gives
    // 50.
    const int frame = int(int64_t(where.x) - sound->GetStart() + sound->GetInPoint());
    if (!sound->InsertEnvelopePoint(CPoint(frame, kUnityLevel))) return FALSE;
    CommitEdit();
    return TRUE;
}

BOOL CFrelDoc::DeleteEnvelopePoint(const CPoint& where)
{
    auto* sound = dynamic_cast<CPaneSound*>(FindClipAt(where, FALSE));
    if (!sound) return FALSE;
    const int frame = int(int64_t(where.x) - sound->GetStart() + sound->GetInPoint());
    if (!sound->DeleteEnvelopePoint(frame)) return FALSE;
    CommitEdit();
    return TRUE;
}
