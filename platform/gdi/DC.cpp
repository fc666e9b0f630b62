/*
 * Draws shapes, text and bitmaps into the memory of a QImage, in the manner of a GDI device
 * context. The target is the selected bitmap or else the attached image; pen, brush, font,
 * colours, clip and position sit in one state that is saved and restored as a whole. Drawing calls
 * first cut their area to DrawableRect, which is empty for a missing or unsupported image, and
 * then write pixels through a Surface. Text goes through QPainter with a cached font and needs a
 * running QGuiApplication.
 */
#include "platform/gdi/DC.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// How the pixels of a supported image lie in memory.
enum class Layout { None, Xrgb32, Bgr24, Rgb24 };

// A borrowed view of an image's pixels, good only while the image keeps its buffer. At does no
// range check, so callers must clip coordinates first.
struct Surface {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    Layout layout = Layout::None;

    int PixelBytes() const { return layout == Layout::Xrgb32 ? 4 : 3; }
    uchar* At(int x, int y) const { return bits + qsizetype(y) * stride + qsizetype(x) * PixelBytes(); }
};

Layout LayoutOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return Layout::Xrgb32;
    case QImage::Format_BGR888: return Layout::Bgr24;
    case QImage::Format_RGB888: return Layout::Rgb24;
    default: return Layout::None;
    }
}

Surface SurfaceOf(QImage* image)
{
    Surface s;
    if (!image || image->isNull()) return s;
    s.layout = LayoutOf(*image);
    if (s.layout == Layout::None) return s;
    // bits() gives the image its own buffer if it was shared, so writing here does not alter other
    // QImage copies.
    s.bits = image->bits();
    s.stride = image->bytesPerLine();
    s.width = image->width();
    s.height = image->height();
    return s;
}

inline void Put(uchar* p, Layout layout, BYTE r, BYTE g, BYTE b)
{
    switch (layout) {
    case Layout::Xrgb32: {
        // The top byte is set to 0xFF, so pixels written into the ARGB formats are fully opaque.
        const uint32_t v = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        std::memcpy(p, &v, 4);
        break;
    }
    case Layout::Bgr24: p[0] = b; p[1] = g; p[2] = r; break;
    case Layout::Rgb24: p[0] = r; p[1] = g; p[2] = b; break;
    case Layout::None: break;
    }
}

inline void Put(uchar* p, Layout layout, COLORREF c) { Put(p, layout, GetRValue(c), GetGValue(c), GetBValue(c)); }

// XOR with white: inverting twice gives the pixel back.
inline void Invert(uchar* p, Layout layout)
{
    if (layout == Layout::Xrgb32) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        v ^= 0x00FFFFFFu;
        std::memcpy(p, &v, 4);
    } else {
        p[0] ^= 0xFF;
        p[1] ^= 0xFF;
        p[2] ^= 0xFF;
    }
}

inline COLORREF Get(const uchar* p, Layout layout)
{
    switch (layout) {
    case Layout::Xrgb32: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return RGB(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    case Layout::Bgr24: return RGB(p[2], p[1], p[0]);
    case Layout::Rgb24: return RGB(p[0], p[1], p[2]);
    case Layout::None: break;
    }
    return 0;
}

// Does no clipping: the rectangle must already lie inside the image.
void FillRows(const Surface& s, const CRect& r, COLORREF c)
{
    for (int y = r.top; y < r.bottom; ++y) {
        uchar* p = s.At(r.left, y);
        for (int x = r.left; x < r.right; ++x, p += s.PixelBytes()) Put(p, s.layout, c);
    }
}

// The part of `r` inside `bounds`; empty when they do not meet.
CRect Within(const CRect& r, const CRect& bounds)
{
    CRect out;
    out.IntersectRect(r, bounds);
    return out;
}

bool UsableDib(const BITMAPINFOHEADER& h, const void* bits)
{
    if (!bits || h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 24 || h.biCompression != BI_RGB) return false;
    const int64_t height = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    return h.biWidth > 0 && height > 0 && h.biWidth <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           int64_t(h.biWidth) * height <= kMaxBitmapPixels;
}

bool HaveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QString ToQString(const CString& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Lines of a text broken at CR, LF and CR LF.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line.append(c);
        }
    }
    lines.append(line);
    return lines;
}

// The longest start of `line` that fits `width` with "..." after it, plus "...".
QString EndEllipsis(const QString& line, int width, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(line) <= width) return line;
    const QString dots = QStringLiteral("...");
    qsizetype lo = 0, hi = line.size();
    while (lo < hi) {
        // Rounded up so that lo = mid makes progress: with lo 0 and hi 1, rounding down gives mid
        // 0 and the loop could never end.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(line.left(mid) + dots) <= width) lo = mid;
        else hi = mid - 1;
    }
    // Cutting between the halves of a surrogate pair would leave a broken character. When nothing
    // fits, lo is 0 and only the dots come back, even if they are too wide.
    if (lo > 0 && line[lo - 1].isHighSurrogate()) --lo;
    return line.left(lo) + dots;
}

}  // namespace

CDC::CDC() = default;

CDC::CDC(QImage* target) : m_attached(target) {}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_attached = nullptr;
    m_bitmap = nullptr;
    return TRUE;
}

// Returns the earlier bitmap so the caller can put it back. The DC keeps only the pointer;
// selecting null falls back to the attached image.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_bitmap;
    m_bitmap = bitmap;
    return old;
}

// A selected bitmap wins even when it holds no image; the result is then null and nothing is
// drawn.
QImage* CDC::GetTarget() const { return m_bitmap ? m_bitmap->GetImage() : m_attached; }

CPen CDC::SelectPen(const CPen& pen) { return std::exchange(m_state.pen, pen); }
CBrush CDC::SelectBrush(const CBrush& brush) { return std::exchange(m_state.brush, brush); }

CFont CDC::SelectFont(const CFont& font)
{
    if (!(font == m_state.font)) m_qfont.reset();
    return std::exchange(m_state.font, font);
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color); }
int CDC::SetBkMode(int mode) { return std::exchange(m_state.bkMode, mode); }

int CDC::SetROP2(int mode) { return std::exchange(m_state.rop2, mode == R2_NOT ? R2_NOT : R2_COPYPEN); }
int CDC::SetStretchBltMode(int mode) { return std::exchange(m_state.stretchMode, mode); }

void CDC::IntersectClipRect(const CRect& rect)
{
    // The first clip is taken as it is and later ones can only shrink it. The separate flag tells
    // an empty clip, which hides everything, from no clip at all.
    m_state.clip = m_state.clipped ? Within(m_state.clip, rect) : rect;
    if (m_state.clip.IsRectEmpty()) m_state.clip.SetRectEmpty();
    m_state.clipped = true;
}

void CDC::RemoveClip()
{
    m_state.clipped = false;
    m_state.clip.SetRectEmpty();
}

int CDC::SaveDC()
{
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

// Restoring a level also drops it and those saved after it: with three saved, RestoreDC(2) takes
// m_saved[1] and leaves one, while -1 takes the newest. With nothing saved, -1 becomes 0 and
// fails.
BOOL CDC::RestoreDC(int saved)
{
    if (saved == -1) saved = int(m_saved.size());
    if (saved < 1 || saved > int(m_saved.size())) return FALSE;
    const CFont font = m_state.font;
    m_state = m_saved[size_t(saved - 1)];
    m_saved.resize(size_t(saved - 1));
    if (!(font == m_state.font)) m_qfont.reset();
    return TRUE;
}

CRect CDC::DrawableRect() const
{
    const QImage* image = GetTarget();
    if (!image || image->isNull() || LayoutOf(*image) == Layout::None) return CRect();
    const CRect bounds(0, 0, image->width(), image->height());
    return m_state.clipped ? Within(bounds, m_state.clip) : bounds;
}

int CDC::GetClipBox(CRect* rect) const
{
    const CRect box = DrawableRect();
    if (rect) *rect = box;
    return box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color)
{
    // Set before clipping, so the background colour changes even when no pixel is visible.
    m_state.bkColor = color;
    const CRect r = Within(rect, DrawableRect());
    if (r.IsRectEmpty()) return;
    FillRows(SurfaceOf(GetTarget()), r, color);
}

void CDC::FrameRect(const CRect& rect, const CBrush& brush)
{
    if (brush.hollow || rect.IsRectEmpty()) return;
    const CRect d = DrawableRect();
    if (d.IsRectEmpty()) return;
    const Surface s = SurfaceOf(GetTarget());
    const CRect sides[4] = {
        {rect.left, rect.top, rect.right, rect.top + 1},
        {rect.left, rect.bottom - 1, rect.right, rect.bottom},
        {rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1},
        {rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1},
    };
    for (const CRect& side : sides) {
        const CRect r = Within(side, d);
        if (!r.IsRectEmpty()) FillRows(s, r, brush.color);
    }
}

void CDC::InvertRect(const CRect& rect)
{
    const CRect r = Within(rect, DrawableRect());
    if (r.IsRectEmpty()) return;
    const Surface s = SurfaceOf(GetTarget());
    for (int y = r.top; y < r.bottom; ++y) {
        uchar* p = s.At(r.left, y);
        for (int x = r.left; x < r.right; ++x, p += s.PixelBytes()) {
            Invert(p, s.layout);
        }
    }
}

void CDC::Rectangle(const CRect& rect)
{
    CRect r = rect;
    r.NormalizeRect();
    const CRect d = DrawableRect();
    if (d.IsRectEmpty()) return;
    const Surface s = SurfaceOf(GetTarget());
    CRect inside;
    if (m_state.pen.IsNull()) {
        // Without a pen the filled area still stops one short: (0,0,10,10) fills 0 to 8. With a
        // pen the frame takes 0 and 9 and the fill 1 to 8.
        inside = {r.left, r.top, r.right - 1, r.bottom - 1};
    } else {
        if (m_state.pen.style == PS_DOT) DottedFrame(r);
        else FrameRect(r, CBrush(m_state.pen.color));
        inside = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (m_state.brush.hollow) return;
    inside = Within(inside, d);
    if (!inside.IsRectEmpty()) FillRows(s, inside, m_state.brush.color);
}

// Fills the inside row by row from sorted edge crossings, then draws the outline over it. The
// shape closes itself, the last point joining the first; two points give no fill, only the line
// there and back.
void CDC::Polygon(const CPoint* points, int count)
{
    if (!points || count < 2) return;
    const CRect d = DrawableRect();
    if (d.IsRectEmpty()) return;
    if (!m_state.brush.hollow && count >= 3) {
        const Surface s = SurfaceOf(GetTarget());
        int64_t minY = points[0].y, maxY = points[0].y;
        for (int k = 1; k < count; ++k) {
            minY = std::min<int64_t>(minY, points[k].y);
            maxY = std::max<int64_t>(maxY, points[k].y);
        }
        m_crossings.resize(size_t(count));
        const int64_t top = std::max<int64_t>(minY, d.top), bottom = std::min<int64_t>(maxY, d.bottom);
        for (int64_t y = top; y < bottom; ++y) {
            // A pixel is inside when its centre is (alternate rule).
            const double yc = double(y) + 0.5;
            size_t n = 0;
            for (int k = 0; k < count; ++k) {
                const CPoint a = points[k], b = points[(k + 1) % count];
                // Points have whole coordinates and yc ends in .5, so no vertex lies on the
                // sampling line. Level edges are skipped here, which also keeps the divisor below
                // from being zero.
                if ((a.y < yc) == (b.y < yc)) continue;
                m_crossings[n++] = a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            }
            std::sort(m_crossings.begin(), m_crossings.begin() + std::ptrdiff_t(n));
            for (size_t k = 0; k + 1 < n; k += 2) {
                // Ceil of x - 0.5 is the first pixel whose centre is at or past the crossing. For
                // the triangle (0,0), (4,0), (0,4) at y = 1 the crossings are 0 and 2.5, giving 0
                // and 2, so pixels 0 and 1 are filled. Clamping as doubles comes before the cast,
                // so far-off crossings fit an int.
                const double x0 = std::clamp(std::ceil(m_crossings[k] - 0.5), double(d.left), double(d.right));
                const double x1 = std::clamp(std::ceil(m_crossings[k + 1] - 0.5), double(d.left), double(d.right));
                const CRect span{int(x0), int(y), int(x1), int(y) + 1};
                if (!span.IsRectEmpty()) FillRows(s, span, m_state.brush.color);
            }
        }
    }
    if (!m_state.pen.IsNull()) {
        int64_t phase = 0;
        // Each edge omits its end point, which the next edge starts with, so a corner is not drawn
        // by both; under R2_NOT the second pass would undo the first. The phase carries the dot
        // pattern round the corners.
        for (int k = 0; k < count; ++k) phase += PlotLine(points[k], points[(k + 1) % count], m_state.pen.color, phase);
    }
}

void CDC::DottedFrame(const CRect& r)
{
    if (r.IsRectEmpty()) return;
    const COLORREF color = m_state.pen.color;
    const int right = r.right - 1, bottom = r.bottom - 1;
    // One row or one column is a single line, not a path there and back.
    if (right == r.left || bottom == r.top) {
        // PlotLine omits the end point, so the end is set one past the last pixel. A single pixel
        // takes the column case and is drawn once.
        PlotLine(r.TopLeft(), CPoint(right == r.left ? r.left : r.right, right == r.left ? r.bottom : r.top), color);
        return;
    }
    // Clockwise through the four corners. The path length is even, for example 3 + 2 + 3 + 2 = 10
    // for a 4 by 3 rectangle, so the dots alternate across the starting corner too.
    int64_t phase = PlotLine({r.left, r.top}, {right, r.top}, color);
    phase += PlotLine({right, r.top}, {right, bottom}, color, phase);
    phase += PlotLine({right, bottom}, {r.left, bottom}, color, phase);
    PlotLine({r.left, bottom}, {r.left, r.top}, color, phase);
}

CPoint CDC::MoveTo(CPoint point) { return std::exchange(m_state.position, point); }

void CDC::LineTo(CPoint point)
{
    // The end pixel is left for the next segment; the position moves even when the pen draws
    // nothing.
    if (!m_state.pen.IsNull()) PlotLine(m_state.position, point, m_state.pen.color);
    m_state.position = point;
}

// Draws from a up to but not including b and returns the number of steps, even if the line is
// clipped away, so a caller's dot phase stays in step. The longer axis advances one pixel a step
// and the other follows by rounding.
int64_t CDC::PlotLine(CPoint a, CPoint b, COLORREF color, int64_t phase)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t n = std::max(adx, ady);  // pixels drawn: all but the end point
    if (n == 0) return 0;
    const CRect d = DrawableRect();
    if (d.IsRectEmpty()) return n;
    const bool dotted = m_state.pen.style == PS_DOT;
    const Surface s = SurfaceOf(GetTarget());

    const bool xMajor = adx >= ady;
    const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t minorRun = xMajor ? ady : adx;
    const int64_t majorMin = xMajor ? d.left : d.top, majorMax = xMajor ? d.right : d.bottom;
    const int64_t minorMin = xMajor ? d.top : d.left, minorMax = xMajor ? d.bottom : d.right;

    // Only the steps whose major coordinate lies inside are visited.
    int64_t lo = 0, hi = n;
    if (majorStep > 0) {
        lo = std::max(lo, majorMin - major0);
        hi = std::min(hi, majorMax - major0);
    } else {
        // Running backwards from 10 with a clip of 3 to 8 (8 excluded), lo is 3 and hi is 8, so
        // coordinates 7 down to 3 are visited.
        lo = std::max(lo, major0 - majorMax + 1);
        hi = std::min(hi, major0 - majorMin + 1);
    }
    for (int64_t i = lo; i < hi; ++i) {
        if (dotted && ((phase + i) & 1) != 0) continue;
        // The minor offset is i × run / n rounded to the nearest, halves away from a.
        const int64_t offset = int64_t((__int128(2) * i * minorRun + n) / (__int128(2) * n));
        // For 5 across and 2 down, steps 0 to 4 give offsets 0, 0, 1, 1, 2, as (2 * i * 2 + 5) /
        // 10. The 128-bit product is needed because i and the run can each approach 2^32.
        const int64_t minor = minor0 + minorStep * offset;
        if (minor < minorMin || minor >= minorMax) continue;
        const int64_t major = major0 + majorStep * i;
        const int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
        if (m_state.rop2 == R2_NOT)
            Invert(s.At(x, y), s.layout);
        else
            Put(s.At(x, y), s.layout, color);
    }
    return n;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const Surface s = SurfaceOf(GetTarget());
    // Limited by the image, not by the clip. COLORREF(-1) marks a point outside or a target that
    // cannot be read.
    if (s.layout == Layout::None || x < 0 || y < 0 || x >= s.width || y >= s.height) return COLORREF(-1);
    return Get(s.At(x, y), s.layout);
}

// Builds the QFont on first use and keeps it until SelectFont or RestoreDC brings in a different
// font. The reference is valid only until then.
const QFont& CDC::CurrentQFont()
{
    if (m_qfont) return *m_qfont;
    auto font = std::make_unique<QFont>();
    if (!m_state.font.face.empty()) font->setFamily(ToQString(m_state.font.face));
    // Grey anti-aliasing only: one coverage value for all three channels, so any
    // channel of text drawn in a grey carries the whole result.
    font->setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    const CFont& f = m_state.font;
    font->setWeight(QFont::Weight(f.weight <= 0 ? int(QFont::Normal) : std::min(f.weight, 1000)));
    font->setItalic(f.italic);
    font->setUnderline(f.underline);
    font->setStrikeOut(f.strikeOut);
    // Sizes past this draw nothing useful and only cost time.
    constexpr int kMaxPixels = 8192;
    const int64_t h = m_state.font.height;
    if (h < 0) {
        font->setPixelSize(int(std::min<int64_t>(-h, kMaxPixels)));
    } else if (h > 0) {
        // A cell height: scale the character height so that ascent + descent match it.
        const int cell = int(std::min<int64_t>(h, kMaxPixels));
        font->setPixelSize(cell);
        const QFontMetricsF fm(*font);
        const double measured = fm.ascent() + fm.descent();
        // For a cell of 20 measuring 25, the size becomes 20 * 20 / 25 = 16. At least 1 is kept
        // because setPixelSize needs a positive size.
        if (measured > 0) font->setPixelSize(std::max(1, int(std::lround(cell * cell / measured))));
    } else {
        font->setPixelSize(13);
    }
    m_qfont = std::move(font);
    return *m_qfont;
}

// Measures the text as one line; line breaks are not split here.
CSize CDC::GetTextExtent(const CString& text)
{
    if (!HaveGuiApplication()) return CSize();
    const QFontMetrics fm(CurrentQFont());
    return CSize(fm.horizontalAdvance(ToQString(text)), fm.height());
}

int CDC::DrawText(const CString& text, CRect& rect, UINT format)
{
    if (!HaveGuiApplication()) return 0;
    const QFont& font = CurrentQFont();
    const QFontMetrics fm(font);
    const int lineHeight = fm.height();
    const bool single = (format & DT_SINGLELINE) != 0;
    QStringList lines = single ? QStringList{ToQString(text)} : SplitLines(ToQString(text));
    if (format & DT_END_ELLIPSIS)
        for (QString& line : lines) line = EndEllipsis(line, std::max(0, rect.Width()), fm);
    const int total = int(lines.size()) * lineHeight;

    if (format & DT_CALCRECT) {
        int width = 0;
        for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
        rect.right = rect.left + width;
        rect.bottom = rect.top + total;
        return total;
    }

    int top = rect.top;
    // With a height of 20 and lines of 14, the text starts 3 below the top and the result is 3 +
    // 14 = 17. Vertical placement is for single lines only.
    if (single && (format & DT_VCENTER)) top = rect.top + (rect.Height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = rect.bottom - lineHeight;
    const int result = single ? top - rect.top + lineHeight : total;

    CRect area = DrawableRect();
    // DT_NOCLIP lifts only the limit of the text rectangle; the DC's clip and the image edge still
    // hold.
    if (!(format & DT_NOCLIP)) area = Within(area, rect);
    if (area.IsRectEmpty()) return result;

    QPainter painter(GetTarget());
    painter.setClipRect(QRect(area.left, area.top, area.Width(), area.Height()));
    painter.setFont(font);
    painter.setPen(ToQColor(m_state.textColor));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const int width = fm.horizontalAdvance(lines[k]);
        int x = rect.left;
        if (format & DT_CENTER) x = rect.left + (rect.Width() - width) / 2;
        else if (format & DT_RIGHT) x = rect.right - width;
        const int y = top + int(k) * lineHeight;
        if (m_state.bkMode == OPAQUE) painter.fillRect(QRect(x, y, width, lineHeight), ToQColor(m_state.bkColor));
        // drawText places the baseline, hence the ascent added to the line's top.
        painter.drawText(QPoint(x, y + fm.ascent()), lines[k]);
    }
    return result;
}

int CDC::SetDIBitsToDevice(CPoint dest, const BITMAPINFOHEADER& header, const void* bits)
{
    if (!UsableDib(header, bits)) return 0;
    const int width = header.biWidth;
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const bool bottomUp = header.biHeight > 0;
    const CRect r = Within(CRect(dest, CSize(width, height)), DrawableRect());
    if (!r.IsRectEmpty()) {
        const Surface s = SurfaceOf(GetTarget());
        const int64_t stride = DibStride24(width);
        const BYTE* src = static_cast<const BYTE*>(bits);
        for (int y = r.top; y < r.bottom; ++y) {
            // In a bottom-up DIB memory row 0 is the lowest line: with height 10 and dest.y 5, y =
            // 5 reads row 9. The column offset below skips pixels clipped off at the left.
            const int row = bottomUp ? height - 1 - (y - dest.y) : y - dest.y;
            const BYTE* p = src + stride * row + 3 * int64_t(r.left - dest.x);
            uchar* q = s.At(r.left, y);
            if (s.layout == Layout::Bgr24) {
                std::memcpy(q, p, size_t(3 * r.Width()));
                continue;
            }
            for (int x = r.left; x < r.right; ++x, p += 3, q += s.PixelBytes()) Put(q, s.layout, p[2], p[1], p[0]);
        }
    }
    // The full height is returned even when clipping hides part or all of it; 0 means a header or
    // pointer that cannot be used.
    return height;
}

BOOL CDC::StretchDIBits(const CRect& dest, const BITMAPINFOHEADER& header, const void* bits)
{
    if (!UsableDib(header, bits)) return FALSE;
    const int64_t dw = dest.Width(), dh = dest.Height();
    if (dw <= 0 || dh <= 0) return FALSE;
    const int64_t sw = header.biWidth;
    const int64_t sh = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    const bool bottomUp = header.biHeight > 0;
    const CRect r = Within(dest, DrawableRect());
    if (r.IsRectEmpty()) return TRUE;
    const Surface s = SurfaceOf(GetTarget());
    const int64_t stride = DibStride24(sw);
    const BYTE* src = static_cast<const BYTE*>(bits);
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows are matched in the DIB's memory order, so a bottom-up DIB counts from the bottom.
        const int64_t t = y - dest.top;
        const int64_t j = bottomUp ? dh - 1 - t : t;
        // The row is found by truncation and measured from the full destination, so clipping does
        // not shift the picture. Stretching 3 rows to 5, j = 0 to 4 reads rows 0, 0, 1, 1, 2.
        const BYTE* row = src + stride * (j * sh / dh);
        uchar* q = s.At(r.left, y);
        for (int x = r.left; x < r.right; ++x, q += s.PixelBytes()) {
            const BYTE* p = row + 3 * ((x - dest.left) * sw / dw);
            Put(q, s.layout, p[2], p[1], p[0]);
        }
    }
    return TRUE;
}

// Picks one source pixel for each visible destination pixel, without blending. The source DC's
// clip plays no part, only its image size.
BOOL CDC::StretchBlt(const CRect& dest, CDC* src, const CRect& source)
{
    if (!src) return FALSE;
    const int64_t dw = dest.Width(), dh = dest.Height(), sw = source.Width(), sh = source.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return FALSE;
    QImage* from = src->GetTarget();
    if (!from || from->isNull() || LayoutOf(*from) == Layout::None) return FALSE;
    const CRect r = Within(dest, DrawableRect());
    if (r.IsRectEmpty()) return TRUE;
    // Copying within one image reads from a copy, so overlapping areas stay right.
    QImage copy;
    if (from == GetTarget()) {
        copy = from->copy();
        from = &copy;
    }
    const Surface in = SurfaceOf(from), out = SurfaceOf(GetTarget());
    for (int y = r.top; y < r.bottom; ++y) {
        const int64_t sy = source.top + (y - dest.top) * sh / dh;
        // Source rows or columns outside the image are skipped, leaving the destination pixels as
        // they were.
        if (sy < 0 || sy >= in.height) continue;
        uchar* q = out.At(r.left, y);
        for (int x = r.left; x < r.right; ++x, q += out.PixelBytes()) {
            const int64_t sx = source.left + (x - dest.left) * sw / dw;
            if (sx < 0 || sx >= in.width) continue;
            Put(q, out.layout, Get(in.At(int(sx), int(sy)), in.layout));
        }
    }
    return TRUE;
}

BOOL CDC::BitBlt(const CRect& dest, CDC* src, CPoint source)
{
    // Source and destination sizes are equal, so the scaling divides out to one pixel for one;
    // clipping and overlap are handled there.
    return StretchBlt(dest, src, CRect(source, dest.Size()));
}
