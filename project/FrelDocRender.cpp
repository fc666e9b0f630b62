// The frame composer: the strips of the video side at one frame as one picture.
#include <memory>

#include "media/Image.h"
#include "project/FrelDoc.h"
#include "project/PaneTransition.h"
#include "project/services/ProjectServices.h"

namespace {
// Strip indices on the video side: the transition strip lies between the two base strips, and the
// overlays start at 3.
constexpr int kStripVa = 0, kStripTr = 1, kStripVb = 2, kFirstOverlayStrip = 3;

CSize SizeOf(const CImage* image) { return CSize(image->GetSafeWidth(), image->GetSafeHeight()); }

// `image` made or remade at `size`, black and without planes.
CImage& BlankPicture(std::unique_ptr<CImage>& image, CSize size)
{
    // The picture is reused while the size matches, which saves an allocation per frame; the old
    // content is cleared below.
    if (!image || SizeOf(image.get()) != size) image = std::make_unique<CImage>(size);
    CPaneVideo::DetachPlanes(image.get());
    image->Clear();
    return *image;
}

// The clip's picture at clip-relative time `t` with its effects, or black without a clip.
void ClipPicture(CPane* clip, double t, CImage* out)
{
    if (clip) clip->GetFrame(t, out, TRUE);
    else out->Clear();
}
}

// where.x is a frame and where.y a strip. Hidden clips are passed over, and the first match in
// list order wins.
CPane* CFrelDoc::FindClipAt(const CPoint& where, BOOL video) const
{
    for (CPane* pane : video ? m_video : m_sound)
        if (pane->IsVisible() && pane->Contains(where)) return pane;
    return nullptr;
}

// t may lie between two frames. Clips are looked up at the whole frame, while their pictures are
// asked for at the exact time: at t 12.5 a clip starting at 10 is drawn at 2.5.
void CFrelDoc::RenderBaseStrips(double t, CImage* out)
{
    if (!out || !out->GetBits()) return;
    const int f = int(t);
    CPane* a = FindClipAt(CPoint(f, kStripVa), TRUE);
    CPane* b = FindClipAt(CPoint(f, kStripVb), TRUE);
    // Only a transition clip blends; anything else on that strip is not drawn.
    auto* tr = dynamic_cast<CPaneTransition*>(FindClipAt(CPoint(f, kStripTr), TRUE));
    if (!tr) {
        // Without a transition the strips do not mix: the clip on strip 0 hides the one on strip
        // 2, which shows only where strip 0 is empty.
        CPane* base = a ? a : b;
        ClipPicture(base, base ? t - base->GetStart() : 0.0, out);
        return;
    }
    // Both pictures live in members and are reused from frame to frame, so two calls on one
    // document must not overlap.
    CImage& pictureA = BlankPicture(m_pTransitionA, SizeOf(out));
    CImage& pictureB = BlankPicture(m_pTransitionB, SizeOf(out));
    ClipPicture(a, a ? t - a->GetStart() : 0.0, &pictureA);
    ClipPicture(b, b ? t - b->GetStart() : 0.0, &pictureB);
    // A transition that draws nothing shows black, not the frame before.
    out->Clear();
    // The direction only swaps the two inputs; the transition takes the outgoing picture first.
    if (IsTransitionAToB(tr)) tr->Render(t - tr->GetStart(), &pictureA, &pictureB, out, TRUE);
    else tr->Render(t - tr->GetStart(), &pictureB, &pictureA, out, TRUE);
}

// Draws the base strips first and then the overlays from the lowest strip up, so a higher strip
// covers a lower one. With fields, two whole pictures are composed and interleaved into out.
void CFrelDoc::RenderFrame(int f, CImage* out, BOOL fields)
{
    if (!out || !out->GetBits()) return;
    auto overlayAt = [this, f](int k) { return dynamic_cast<CPaneVideo*>(FindClipAt(CPoint(f, kFirstOverlayStrip + k), TRUE)); };
    if (!fields) {
        RenderBaseStrips(f, out);
        for (int k = 0; k < m_nOverlayStrips; ++k)
            if (CPaneVideo* clip = overlayAt(k)) clip->RenderTransparent(f - clip->GetStart(), out);
        CPaneVideo::DetachPlanes(out);
        return;
    }
    CImage first(SizeOf(out)), second(SizeOf(out));
    RenderBaseStrips(f, &first);
    // The second field shows the base strips half a frame later, which gives motion between the
    // two fields.
    RenderBaseStrips(f + 0.5, &second);
    const int later = int(f + 0.5);
    for (int k = 0; k < m_nOverlayStrips; ++k) {
        CPaneVideo* clip = overlayAt(k);
        if (!clip) continue;
        clip->RenderTransparent(f - clip->GetStart(), &first);
        clip->RenderTransparent(later - clip->GetStart(), &second);
    }
    // Each call fills one set of lines, so both are needed to cover the whole of out.
    out->CopyField(first, TRUE);
    out->CopyField(second, FALSE);
    CPaneVideo::DetachPlanes(out);
}

// Shows one clip alone, without overlays or transition; an empty place gives black.
void CFrelDoc::RenderClipAt(const CPoint& where, CImage* out)
{
    if (!out || !out->GetBits()) return;
    CPane* clip = FindClipAt(where, TRUE);
    ClipPicture(clip, clip ? double(where.x - clip->GetStart()) : 0.0, out);
    CPaneVideo::DetachPlanes(out);
}

// Stores the frame and tells the views first, so they follow even when there is no preview area
// and the method returns early.
void CFrelDoc::SetCurrentTime(int f)
{
    m_nCurrentFrame = f;
    UpdateAllViews(nullptr, kHintCurrentFrame);
    IMainFrameServices* frame = GetProjectServices().mainFrame;
    CSize size;
    if (!frame->GetPreviewSize(size) || size.cx <= 0 || size.cy <= 0) return;
    // The image is kept between calls and dropped only when the preview size has changed.
    if (m_pPreviewImage && SizeOf(m_pPreviewImage.get()) != size) m_pPreviewImage.reset();
    if (!m_pPreviewImage) m_pPreviewImage = std::make_unique<CImage>(size);
    CImage* image = m_pPreviewImage.get();
    if (IsSingleVideoSelected()) {
        // The selected clip's own picture, also outside its span.
        CPane* clip = GetFirstSelectedClip();
        // The time is not limited to the clip: at frame 5 a clip starting at 20 is asked for -15.
        clip->GetFrame(double(f) - clip->GetStart(), image, TRUE);
        CPaneVideo::DetachPlanes(image);
    } else {
        RenderFrame(f, image, FALSE);
    }
    frame->ShowPreviewFrame(image, FormatTime(f));
    frame->RefreshNavigator(TRUE);
}
