// Drawing a title: the text into a 24-bit section, its blue bytes into the shadow
// and letter planes, and the picture composed from the planes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "media/GaussBlur.h"
#include "media/Image.h"
#include "media/MyException.h"
#include "platform/gdi/DC.h"
#include "project/PanePict.h"
#include "project/PaneText.h"

namespace {
constexpr LONG kNoMemory = 2;
constexpr int kStyleEmboss = 1, kStyleShadow = 2;
constexpr int kMotionString = 1, kMotionDrum = 2;
// Positions from a damaged record stay far outside any frame without overflowing
// the rectangle arithmetic.
constexpr int64_t kPositionLimit = int64_t(1) << 28;

int LimitPosition(int64_t v) { return int(std::clamp(v, -kPositionLimit, kPositionLimit)); }

// Truncation, held where a product with a frame side still fits 64 bits.
int64_t Trunc64(double v)
{
    // Only NaN differs from itself; clamp would let it through, and converting it to an integer is
    // undefined.
    if (!(v == v)) return 0;
    constexpr double kLimit = double(int64_t(1) << 44);
    return int64_t(std::clamp(v, -kLimit, kLimit));
}

UINT JustifyFlag(LONG justify)
{
    switch (justify) {
    case 1: return DT_RIGHT;
    case 2: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// Percent of the frame height drawn: the low word of the size.
int SizePercent(LONG size) { return int(DWORD(size) & 0xFFFFu); }
}

// Crawl and roll work in units of 5000 per frame side, the other modes in 10000 per side. An empty
// frame gives (0, 0), which also keeps the divisions below from dividing by zero.
CPoint TextPosition(const CTextParameters& p, double t, int length, CSize frame, CSize text)
{
    const int64_t W = frame.cx, H = frame.cy;
    if (W <= 0 || H <= 0) return CPoint(0, 0);
    // Dividing by length - 1 puts the last frame exactly on the end position; clips of one frame
    // or less divide by 1.
    const double d = length - 1 < 1 ? 1.0 : double(length) - 1.0;
    int64_t x = 0, y = 0;
    if (p.m_nDynamic == kMotionString) {
        // With a frame 720 wide and a text 360 wide, hw is 2500 and run grows from 0 to 7500. x5
        // then falls from 5000 to -2500, which is x from 720, just past the right edge, to -360,
        // just past the left. Inverted, it runs from -360 to 720.
        const int64_t hw = int64_t(text.cx) * 5000 / W;
        const int64_t run = Trunc64(double(hw + 5000) * t / d);
        const int64_t x5 = p.m_bInvert ? run - hw : 5000 - run;
        const int64_t y5 = int64_t(p.m_nFirstY) * 5000 / 10000;
        x = x5 * W / 5000;
        y = y5 * H / 5000;
    } else if (p.m_nDynamic == kMotionDrum) {
        // The same run as the crawl, taken vertically: the text rises from below the frame to
        // above it, or sinks when inverted, while x stays at the first offset.
        const int64_t hh = int64_t(text.cy) * 5000 / H;
        const int64_t run = Trunc64(double(hh + 5000) * t / d);
        const int64_t y5 = p.m_bInvert ? run - hh : 5000 - run;
        const int64_t x5 = int64_t(p.m_nFirstX) * 5000 / 10000;
        x = x5 * W / 5000;
        y = y5 * H / 5000;
    } else {
        // Inverting swaps the end points. From 0 to 5000, half-way through, the offset is 2500,
        // which is pixel 180 in a frame 720 wide.
        const bool invert = p.m_bInvert != 0;
        const double fx = invert ? p.m_nLastX : p.m_nFirstX, lx = invert ? p.m_nFirstX : p.m_nLastX;
        const double fy = invert ? p.m_nLastY : p.m_nFirstY, ly = invert ? p.m_nFirstY : p.m_nLastY;
        x = Trunc64(fx + (lx - fx) * t / d) * W / 10000;
        y = Trunc64(fy + (ly - fy) * t / d) * H / 10000;
    }
    return CPoint(LimitPosition(x), LimitPosition(y));
}

// The planes must have at least as many rows and columns as the picture, since only null pointers
// are checked here; ComposeText compares the sizes before it calls.
void ComposeTextPixels(const BYTE* letter, const BYTE* shadow, int planeStride, COLORREF text, COLORREF back,
                       CImage* out)
{
    if (!out || !out->GetBits() || !letter || !shadow) return;
    const int w = out->GetWidth(), h = out->GetHeight();
    // Blue comes first, matching the byte order of a 24-bit pixel.
    const int T[3] = {GetBValue(text), GetGValue(text), GetRValue(text)};
    const int B[3] = {GetBValue(back), GetGValue(back), GetRValue(back)};
    // The shaded background of every shadow value, once per picture.
    BYTE shaded[256][3];
    // Near-white and near-black shadow values snap to the plain background and to black. Between
    // them the value scales it: shadow 128 on a background of 200 gives (25600 + 127) / 255 = 100.
    for (int s = 0; s < 256; ++s)
        for (int c = 0; c < 3; ++c) shaded[s][c] = BYTE(s > 250 ? B[c] : s < 5 ? 0 : (s * B[c] + 127) / 255);
    for (int y = 0; y < h; ++y) {
        const BYTE* m = letter + ptrdiff_t(planeStride) * y;
        const BYTE* s = shadow + ptrdiff_t(planeStride) * y;
        BYTE* p = out->GetRow(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const BYTE* F = shaded[s[x]];
            const int mv = m[x];
            if (mv >= 251) {
                p[0] = F[0], p[1] = F[1], p[2] = F[2];
            } else if (mv < 5) {
                p[0] = BYTE(T[0]), p[1] = BYTE(T[1]), p[2] = BYTE(T[2]);
            } else {
                // The letter value weighs the background, its complement the text: with 128,
                // background 100 and text 255 the result is 177.
                for (int c = 0; c < 3; ++c) p[c] = BYTE((F[c] * mv + T[c] * (255 - mv) + 127) / 255);
            }
        }
    }
}

BOOL CPaneText::MakeTextBuffers(int width, int height)
{
    // The size fields and plane pointers are set last, after every allocation has succeeded, so a
    // failed attempt is never taken for usable buffers here.
    if (width == m_nBufferWidth && height == m_nBufferHeight && m_pLetterPlane) return TRUE;
    FreeTextBuffers();
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    if (!m_dibText.CreateDIBSection(h)) return FALSE;
    const size_t planeBytes = size_t(DibStride8(width)) * size_t(height);
    try {
        m_letterPlane.assign(planeBytes, 255);
        m_shadowPlane.assign(planeBytes, 255);
    } catch (const std::bad_alloc&) {
        FreeTextBuffers();
        return FALSE;
    }
    m_pLetterPlane = m_letterPlane.data();
    m_pShadowPlane = m_shadowPlane.data();
    m_nBufferWidth = width;
    m_nBufferHeight = height;
    return TRUE;
}

void CPaneText::FreeTextBuffers()
{
    m_dibText.DeleteObject();
    // Swapping with an empty vector gives the memory back, which clear() would not. Pictures that
    // still point at these planes must not be used afterwards.
    std::vector<BYTE>().swap(m_letterPlane);
    std::vector<BYTE>().swap(m_shadowPlane);
    m_pLetterPlane = m_pShadowPlane = nullptr;
    m_nBufferWidth = m_nBufferHeight = 0;
}

void CPaneText::ResetSection()
{
    QImage* image = m_dibText.GetImage();
    // White means no text: it becomes 255 in a plane, which composes as pure background.
    if (image) std::memset(image->bits(), 255, size_t(image->sizeInBytes()));
}

void CPaneText::CopySectionToPlane(BYTE* plane) const
{
    const QImage* image = m_dibText.GetImage();
    if (!image || !plane) return;
    const int w = m_nBufferWidth, h = m_nBufferHeight;
    const ptrdiff_t stride = ptrdiff_t(DibStride8(w));
    // Section rows run top-down, plane rows bottom-up as the picture's; byte 0 is blue.
    for (int y = 0; y < h; ++y) {
        const uchar* src = image->constScanLine(y);
        // In a section of 3 rows, row 0 lands in plane row 2. The plane must hold stride * h
        // bytes, as those from MakeTextBuffers do.
        BYTE* dst = plane + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) dst[x] = src[3 * x];
    }
}

void CPaneText::DrawTextAt(CDC& dc, const CRect& rect, int dx, int dy, COLORREF color, UINT format)
{
    CRect r = rect;
    r.OffsetRect(dx, dy);
    dc.SetTextColor(color);
    dc.DrawText(m_textParams.m_strText, r, format);
}

// One section serves both planes in turn: the shadow is drawn, copied out and wiped, then the
// letters are drawn and copied. The time may be fractional, so moving text can stand between two
// whole-frame positions.
BOOL CPaneText::RenderText(double t, CSize size)
{
    const int W = size.cx, H = size.cy;
    if (!MakeTextBuffers(W, H)) return FALSE;
    ResetSection();
    // The buffers outlive a render and only the shadow style writes this plane, so an old shadow
    // would otherwise remain. The letter plane is rewritten on each render.
    std::memset(m_pShadowPlane, 255, m_shadowPlane.size());

    const CTextParameters& p = m_textParams;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&m_dibText);
    // The size is a percentage of the frame height, so 10 in a frame of 480 rows gives 48 pixels,
    // and a small thumbnail keeps the proportions of the full picture.
    const int height = int(std::min<int64_t>(int64_t(SizePercent(p.m_nSize)) * H / 100, INT32_MAX));
    dc.SelectFont(CFont(-height, p.m_strFace, p.m_bBold ? FW_BOLD : FW_NORMAL, p.m_bItalic != 0, p.m_bUnderline != 0,
                        p.m_bStrikeOut != 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    const UINT format = JustifyFlag(p.m_nJustify) | DT_NOCLIP | DT_VCENTER;

    CSize measured;
    // Only the crawl and the roll need the text's extent; DT_CALCRECT fills in the box without
    // drawing.
    if (p.m_nDynamic == kMotionString || p.m_nDynamic == kMotionDrum) {
        CRect box(0, 0, W, H);
        dc.DrawText(p.m_strText, box, format | DT_CALCRECT);
        measured = box.Size();
    }
    const CPoint at = TextPosition(p, t, GetLength(), size, measured);
    // The rectangle keeps the full frame size and only its corner moves, so right and centre
    // justification work against the frame width.
    const CRect rect(at.x, at.y, at.x + W, at.y + H);

    if (p.m_nStyle == kStyleShadow) {
        // The limit of 254 keeps the shadow's grey distinct from the 255 that stands for no
        // shadow.
        const int g = std::clamp<int>(p.m_nBrightness, 1, 254);
        // Both offsets are percentages of the height, so equal values give equal pixel distances:
        // 5 in 480 rows is 24 pixels either way.
        const int64_t sx = int64_t(p.m_nShadowX) * H / 100, sy = int64_t(p.m_nShadowY) * H / 100;
        DrawTextAt(dc, rect, LimitPosition(sx), LimitPosition(sy), RGB(g, g, g), format);
        // The section is grey, so blurring its blue bytes alone gives the bytes the
        // blur of the whole section would.
        CopySectionToPlane(m_pShadowPlane);
        if (p.m_nSmoothness != 0)
            GaussBlurPlane(W, H, int(DibStride8(W)), m_pShadowPlane, double(p.m_nSmoothness));
        // Without this wipe the shadow would be copied into the letter plane as well.
        ResetSection();
    }
    // Emboss draws two copies one pixel up-left and down-right, then the face over them. The
    // values 0 and 1 are both below 5 and compose as full text colour, leaving an edge, while the
    // face at 192 lets about three quarters of the background through.
    if (p.m_nStyle == kStyleEmboss) {
        DrawTextAt(dc, rect, -1, -1, RGB(0, 0, 0), format);
        DrawTextAt(dc, rect, 1, 1, RGB(1, 1, 1), format);
        DrawTextAt(dc, rect, 0, 0, RGB(192, 192, 192), format);
    } else {
        DrawTextAt(dc, rect, 0, 0, RGB(0, 0, 0), format);
    }
    CopySectionToPlane(m_pLetterPlane);
    // The section outlives this local context, so it is deselected before the context is
    // destroyed.
    dc.SelectObject(nullptr);
    return TRUE;
}

void CPaneText::ComposeText(CImage* out)
{
    // Before the first render the buffer size is 0 x 0, so a picture with pixels is left alone, as
    // is one of any other size.
    if (!out || out->GetWidth() != m_nBufferWidth || out->GetHeight() != m_nBufferHeight) return;
    ComposeTextPixels(m_pLetterPlane, m_pShadowPlane, int(DibStride8(m_nBufferWidth)), m_textParams.m_crText,
                      m_textParams.m_crBack, out);
}

void CPaneText::GetFrame(double t, CImage* out, BOOL effects)
{
    if (!out || !out->GetBits()) return;
    // Done before the range check, so that a black frame carries no planes from an earlier render.
    DetachPlanes(out);
    const int f = t >= 0.0 ? PictureClipFrame(t) : -1;
    if (!IsFrameValid(f)) {
        out->Clear();
        return;
    }
    if (!RenderText(t, CSize(out->GetWidth(), out->GetHeight()))) throw new CMyException(kNoMemory);
    ComposeText(out);
    // The planes are lent, not copied: they stay owned by this clip. They are attached before the
    // effects run, so ApplyEffects receives the picture with its mask and scale in place.
    out->m_pMask = m_pLetterPlane;
    out->m_pScale = m_pShadowPlane;
    // The text was placed at the exact time t, but the effects work on the whole frame number f.
    if (effects) ApplyEffects(f, out);
}
