#pragma once
// The title clip: its text parameters drawn into a picture of the requested size,
// with a letter plane (the picture's mask) and a shadow plane (its background scale)
// so that on a superimpose strip only the letters and their shadow cover the video.
#include <vector>

#include "effects/text/TextParameters.h"
#include "platform/gdi/Bitmap.h"
#include "project/PaneVideo.h"

// Length in frames of a new text clip (the insert preference); 30 until the
// application sets it. Values below 1 are taken as 1.
void SetDefaultTextLength(int frames);
int GetDefaultTextLength();

// The top-left corner of the text rectangle at clip-relative time `t` of a clip of
// `length` frames, in a frame of `frame` pixels, for a text measuring `text` pixels
// (the crawl and roll motions run it fully in and out of the frame).
CPoint TextPosition(const CTextParameters& params, double t, int length, CSize frame, CSize text);

// Composes `out` from the two planes (rows of `planeStride` bytes, in `out`'s row
// order): the background darkened by the shadow plane, the text colour where the
// letter plane is 0, blended in between.
void ComposeTextPixels(const BYTE* letter, const BYTE* shadow, int planeStride, COLORREF text, COLORREF back,
                       CImage* out);

class CPaneText : public CPaneVideo {
    DECLARE_SERIAL(CPaneText)
public:
    CPaneText() = default;
    // A new title of the default length with default text parameters.
    CPaneText(const CString& path, int rate, int displayMode);
    ~CPaneText() override;

    CPane* Clone() const override { return new CPaneText(*this); }
    int GetIconIndex() const override { return 2 * 5 + (m_bVisible ? 0 : 1); }
    // The first line of the text, at most 32 bytes, with "..." when that is not all of it.
    CString GetDisplayName() const override;
    BOOL AcceptsStrip(int strip) const override { return strip != 1; }
    BOOL Tune(CFrelDoc* doc) override;
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    void MoveLeftEdge(int start) override;
    void MoveRightEdge(int end) override;
    // Frames 0 <= t < length show the title, any other time black; the planes stay
    // attached to `out` and valid until this clip renders again.
    void GetFrame(double t, CImage* out, BOOL effects) override;
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void BuildContextMenu(CMenu* menu) override { BuildEffectsContextMenu(menu); }
    void Serialize(CArchive& ar) override;

    // Draws the shadow and the letters of time `t` into the planes of a `size` frame.
    // FALSE when no buffers of that size can be made.
    BOOL RenderText(double t, CSize size);
    // The picture of the planes last rendered, into `out` of the same size.
    void ComposeText(CImage* out);
    // Drawing section and planes of `width` x `height`; kept while the size stays.
    BOOL MakeTextBuffers(int width, int height);
    void FreeTextBuffers();

    CTextParameters m_textParams;
    BYTE* m_pLetterPlane = nullptr;   // 0 inside the letters, 255 outside
    BYTE* m_pShadowPlane = nullptr;   // 255 without shadow, down to its brightness
    CBitmap m_dibText;                // the 24-bit drawing section

protected:
    // The picture clip's copy and the text parameters; the buffers start empty.
    CPaneText(const CPaneText& other) : CPaneVideo(other), m_textParams(other.m_textParams) {}

private:
    // Draws the text in `color` at `rect` moved by (dx, dy).
    void DrawTextAt(CDC& dc, const CRect& rect, int dx, int dy, COLORREF color, UINT format);
    // The blue bytes of the section into `plane`, bottom row first.
    void CopySectionToPlane(BYTE* plane) const;
    void ResetSection();
    void DrawThumbnailCell(const StripDrawContext& ctx, int frame, const CRect& cell, ThumbnailPass& pass);

    std::vector<BYTE> m_letterPlane;
    std::vector<BYTE> m_shadowPlane;
    int m_nBufferWidth = 0;
    int m_nBufferHeight = 0;
};
