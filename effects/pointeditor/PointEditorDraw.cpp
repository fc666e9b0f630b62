// Drawing the editor: the connecting line by inverting, then the handles.
#include <algorithm>
#include <cstdint>

#include "effects/pointeditor/PointEditor.h"
#include "platform/gdi/DC.h"
#include "platform/win/SysColors.h"

namespace {

int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Inverts the pixels of the line from a to b, b itself left out as a line leaves
// it, stepping the major axis and rounding the minor one to the nearest. Only the
// steps that fall in `box` are visited, however far away the points lie.
void InvertLine(CDC* dc, CPoint a, CPoint b, const CRect& box)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int64_t n = std::max(adx, ady);
    if (n == 0) return;
    const bool xMajor = adx >= ady;
    const int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t minorRun = xMajor ? ady : adx;
    const int64_t majorMin = xMajor ? box.left : box.top, majorMax = xMajor ? box.right : box.bottom;
    const int64_t minorMin = xMajor ? box.top : box.left, minorMax = xMajor ? box.bottom : box.right;
    int64_t lo = 0, hi = n;
    if (majorStep > 0) {
        lo = std::max(lo, majorMin - major0);
        hi = std::min(hi, majorMax - major0);
    } else {
        lo = std::max(lo, major0 - majorMax + 1);
        hi = std::min(hi, major0 - majorMin + 1);
    }
    for (int64_t i = lo; i < hi; ++i) {
        const int64_t offset = int64_t((__int128(2) * i * minorRun + n) / (__int128(2) * n));
        const int64_t minor = minor0 + minorStep * offset;
        if (minor < minorMin || minor >= minorMax) continue;
        const int64_t major = major0 + majorStep * i;
        const int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
        dc->InvertRect(CRect(x, y, x + 1, y + 1));
    }
}

}  // namespace

void CPointEditor::Draw(CDC* dc, BOOL active) const
{
    CRect box;
    if (!m_bEnabled || !dc || dc->GetClipBox(&box) == NULLREGION) return;
    const int count = m_Points.GetCount();
    if (count >= 2 && !m_bNoLines) {
        for (int i = 0; i + 1 < count; ++i) InvertLine(dc, GetPointPixels(i), GetPointPixels(i + 1), box);
        if (m_bClosed) InvertLine(dc, GetPointPixels(count - 1), GetPointPixels(0), box);
    }
    const CPen pen = dc->SelectPen(CPen(PS_SOLID, RGB(0, 0, 0)));
    const CBrush brush = dc->GetBrush();
    for (int i = 0; i < count; ++i) {
        const CPoint c = GetPointPixels(i);
        const COLORREF fill =
            i != m_pSelected ? RGB(255, 255, 255) : (active ? RGB(0, 255, 0) : GetSysColor(COLOR_GRAYTEXT));
        dc->SelectBrush(CBrush(fill));
        dc->Rectangle(CRect(Saturate(int64_t(c.x) - m_nHandle), Saturate(int64_t(c.y) - m_nHandle),
                            Saturate(int64_t(c.x) + m_nHandle), Saturate(int64_t(c.y) + m_nHandle)));
    }
    dc->SelectPen(pen);
    dc->SelectBrush(brush);
}
