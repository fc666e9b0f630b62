#pragma once
// A device context drawing on a QImage: a memory context with a bitmap selected,
// or one attached to an image (a view's off-screen buffer). Pixels follow the
// platform's rules: a rectangle covers left..right-1 and top..bottom-1; a line
// from a to b leaves b itself undrawn. Drawing is clipped to the image and to the
// clip rectangle, if one is set. Images of other formats than RGB32, ARGB32,
// ARGB32_Premultiplied, BGR888 and RGB888 are not drawn on.
#include <QFont>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

class QImage;

// A cosmetic pen that draws every other pixel of its lines, starting with the
// first point; a closed outline (Rectangle, Polygon) keeps the rhythm around its
// corners. The gaps are left as they are.
constexpr int PS_DOT = 2;

// What GetClipBox found: nothing to draw on, or a rectangle.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

class CDC {
public:
    // A memory context with nothing to draw on until a bitmap is selected.
    CDC();
    // A context that draws straight into `target` (not owned; may be null).
    explicit CDC(QImage* target);
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Makes this a memory context; `compatible` is accepted for the call's shape.
    BOOL CreateCompatibleDC(CDC* compatible);
    // Draws on `bitmap` from now on (null: back to the attached image). Returns the
    // bitmap selected before, or null.
    CBitmap* SelectObject(CBitmap* bitmap);
    // The image drawn on, or null.
    QImage* GetTarget() const;

    // State. Each setter returns the value it replaces.
    CPen SelectPen(const CPen& pen);
    CBrush SelectBrush(const CBrush& brush);
    CFont SelectFont(const CFont& font);
    CFont SelectFont(int height, const CString& face) { return SelectFont(CFont(height, face)); }
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    int SetStretchBltMode(int mode);
    // R2_COPYPEN or R2_NOT for lines; returns the mode before.
    int SetROP2(int mode);
    CPen GetPen() const { return m_state.pen; }
    CBrush GetBrush() const { return m_state.brush; }
    CFont GetFont() const { return m_state.font; }
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int GetBkMode() const { return m_state.bkMode; }
    int GetStretchBltMode() const { return m_state.stretchMode; }

    // Clipping: the clip becomes its intersection with `rect` (the first call
    // starts from the whole image); RemoveClip draws everywhere again.
    void IntersectClipRect(const CRect& rect);
    void RemoveClip();
    // The rectangle drawing can reach: the image within the clip, empty when there
    // is no image or one that is not drawn on. NULLREGION when it is empty.
    int GetClipBox(CRect* rect) const;
    // Saves pen, brush, font, colours, modes, clip and position; RestoreDC(-1)
    // takes back the last saved state, RestoreDC(n) the state SaveDC answered n
    // with (and drops the ones saved after it). Returns 0 / FALSE when there is none.
    int SaveDC();
    BOOL RestoreDC(int saved);

    // Fills `rect` with `color`; also makes it the background colour, as the
    // framework's FillSolidRect does.
    void FillSolidRect(const CRect& rect, COLORREF color);
    // A one-pixel border along the inside of `rect` with the brush's colour.
    void FrameRect(const CRect& rect, const CBrush& brush);
    // Exchanges every pixel of `rect` with its inverse: doing it twice restores it.
    void InvertRect(const CRect& rect);
    // Outline with the pen (inside the rectangle, clockwise from the top left
    // corner), inside with the brush. With the null pen the filled area is one
    // pixel narrower and lower.
    void Rectangle(const CRect& rect);
    // The polygon's inside (alternate rule, pixel centres) with the brush, then
    // its closed outline with the pen.
    void Polygon(const CPoint* points, int count);

    CPoint MoveTo(CPoint point);
    CPoint MoveTo(int x, int y) { return MoveTo(CPoint(x, y)); }
    // A line from the current position to `point` with the pen, then moves there.
    void LineTo(CPoint point);
    void LineTo(int x, int y) { LineTo(CPoint(x, y)); }
    CPoint GetCurrentPosition() const { return m_state.position; }

    // The pixel's colour, or (COLORREF)-1 outside the image.
    COLORREF GetPixel(int x, int y) const;

    // Text in the selected font and text colour; with OPAQUE its cells are filled
    // with the background colour first. Lines break at CR, LF and CR LF unless
    // DT_SINGLELINE; DT_VCENTER and DT_BOTTOM act on single lines only; DT_END_ELLIPSIS
    // ends a line that does not fit with "..."; DT_CALCRECT draws nothing and sets
    // `rect`'s right and bottom to the text's extent. Returns the text's height.
    // Text needs a running QGuiApplication; without one nothing is drawn and 0 returned.
    int DrawText(const CString& text, CRect& rect, UINT format);
    // Width and height of one line of text in the selected font.
    CSize GetTextExtent(const CString& text);

    // Copies a 24-bit uncompressed DIB, all of it, with its top-left corner at
    // `dest`. Returns the rows copied, 0 for a DIB of another kind.
    int SetDIBitsToDevice(CPoint dest, const BITMAPINFOHEADER& header, const void* bits);
    // Stretches a whole 24-bit uncompressed DIB onto `dest`: destination row j
    // (counted in the DIB's memory order) takes source row j × source height /
    // destination height, column i takes column i × source width / destination
    // width. FALSE for a DIB of another kind or an empty destination.
    BOOL StretchDIBits(const CRect& dest, const BITMAPINFOHEADER& header, const void* bits);
    // Copies `source` of `src` onto `dest` of this context, scaled like StretchDIBits
    // with rows counted from the top. Source pixels outside its image are skipped.
    BOOL StretchBlt(const CRect& dest, CDC* src, const CRect& source);
    BOOL BitBlt(const CRect& dest, CDC* src, CPoint source);

private:
    struct State {
        CPen pen;
        CBrush brush;
        CFont font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int stretchMode = BLACKONWHITE;
        int rop2 = R2_COPYPEN;
        bool clipped = false;
        CRect clip;
        CPoint position;
    };

    // The rectangle that may be drawn on: the image within the clip.
    CRect DrawableRect() const;
    // Plots a to b without b; with a dotted pen step i is drawn when phase + i is
    // even. Returns the steps taken, for the next segment's phase.
    int64_t PlotLine(CPoint a, CPoint b, COLORREF color, int64_t phase = 0);
    void DottedFrame(const CRect& rect);
    const QFont& CurrentQFont();

    QImage* m_attached = nullptr;
    CBitmap* m_bitmap = nullptr;
    State m_state;
    std::vector<State> m_saved;
    std::unique_ptr<QFont> m_qfont;  // made from m_state.font when text is drawn
    std::vector<double> m_crossings; // polygon scan buffer, kept between calls
};
