// The effects of a picture clip: filters, path and transparency key.
#include "media/Image.h"
#include "project/PaneVideo.h"

// Filters run first, in list order, each working on the result of the one before; the path then
// moves the filtered picture. Reordering m_filters or swapping the two stages can change the
// result.
void CPaneVideo::ApplyEffects(int frame, CImage* image)
{
    if (!image) return;
    if (!m_filters.empty()) {
        const int t = ProgressAt(frame);
        for (const auto& filter : m_filters) filter->Process(this, &filter->m_values, t, image);
    }
    if (m_pPath) {
        // Read after the filters have run, so the path gets the size of the image as they left it.
        const CRect frameRect(0, 0, image->GetSafeWidth(), image->GetSafeHeight());
        m_pPath->Apply(ProgressAt(frame), &frameRect, image, m_pPath->m_bSmooth);
    }
}

// On entry `out` holds the background, and on return the combined picture. The background is
// handed to the key as an object of its own because `out` is also the destination.
void CPaneVideo::RenderTransparent(int r, CImage* out)
{
    if (!out || !out->GetBits()) return;
    CImage background(*out);
    CImage overlay(CSize(out->GetSafeWidth(), out->GetSafeHeight()));
    GetFrame(double(r), &overlay, TRUE);
    m_key.Apply(ProgressAt(r), &background, &overlay, out);
}

void CPaneVideo::ApplyTransparency(int progress, CImage* background, CImage* overlay, CImage* out)
{
    m_key.Apply(progress, background, overlay, out);
}

// Without a path the result is a default-constructed node.
CPathParameters CPaneVideo::GetPathParametersAt(int frame) const
{
    CPathParameters node;
    if (m_pPath) m_pPath->GetParameters(&node, ProgressAt(frame));
    return node;
}

void CPaneVideo::PreparePathMask(const CRect* frame)
{
    if (m_pPath) m_pPath->PrepareWarpMask(frame);
}

void CPaneVideo::DrawPathMask(const CPathParameters& node)
{
    if (m_pPath) m_pPath->DrawWarpMask(node);
}

void CPaneVideo::WarpByPath(const CPathParameters& node, CImage* image, BOOL smooth)
{
    if (m_pPath) m_pPath->Warp(node, image, smooth);
}
