// The clips on the strips views: what lies under the mouse, and the drawing of the
// clips of a side in the rows the view shows.
#include <algorithm>
#include <cstdint>

#include "project/FrelDoc.h"
#include "project/Pane.h"

namespace {
constexpr int kHitNothing = 0;
constexpr int kHitBody = 1;
constexpr int kHitSplit = 4;
}

int CFrelDoc::HitTestClip(const CPoint& where, CPoint mouse, BOOL video) const
{
    if (m_bSplitMode) return kHitSplit;
    const CPane* pane = FindClipAt(where, video);
    if (!pane) return kHitNothing;
    // Several clips move together: any press on one is on the body.
    if (GetSelectedCount() > 1) return kHitBody;
    return pane->HitTest(MakeHitContext(pane, where, mouse), mouse);
}

StripDrawContext CFrelDoc::MakeHitContext(const CPane* pane, const CPoint& where, CPoint mouse) const
{
    // The view's top strip follows from the strip under the mouse and the row it is in.
    const int64_t firstStrip = int64_t(where.y) - mouse.y / std::max(m_nStripHeight, 1);
    return MakeStripDrawContext(pane, nullptr, CRect(), 0, nullptr,
                                int(std::clamp<int64_t>(firstStrip, INT32_MIN, INT32_MAX)));
}

void CFrelDoc::DrawVideoClips(StripDrawContext* context, int firstStrip) { DrawClips(m_video, context, firstStrip); }

void CFrelDoc::DrawSoundClips(StripDrawContext* context, int firstStrip)
{
    if (m_bSoundOn) DrawClips(m_sound, context, firstStrip);
}

void CFrelDoc::DrawClips(const std::vector<CPane*>& clips, StripDrawContext* context, int firstStrip)
{
    if (!context) return;
    for (CPane* pane : clips) {
        if (!pane->IsVisible()) continue;
        // The view's own fields (device context, update rectangle, pending list) stay.
        const StripDrawContext made = MakeStripDrawContext(pane, nullptr, CRect(), 0, nullptr, firstStrip);
        context->framesPerCell = made.framesPerCell;
        context->cellWidth = made.cellWidth;
        context->stripHeight = made.stripHeight;
        context->clip = made.clip;
        CRect seen;
        if (seen.IntersectRect(context->clip, context->update)) pane->DrawOnStrip(*context);
    }
}
