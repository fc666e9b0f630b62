// Drawing the editor: the connecting line by inverting, then the handles.
#include <algorithm>
#include <cstdint>

#include "effects/pointeditor/PointEditor.h"
#include "platform/gdi/DC.h"
#include "platform/win/SysColors.h"

namespace {

// Clamps a 64-bit sum to the int32_t range: a handle reaching 4 pixels past 2147483647 stops at
// 2147483647, where a 32-bit sum would overflow.
int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void CPointEditor::Draw(CDC* dc, BOOL active) const
{
    CRect box;
    if (!m_bEnabled || !dc || dc->GetClipBox(&box) == NULLREGION) return;
    const int count = m_Points.GetCount();
    // The caller's pen and brush are kept here and selected again at the end, so the handle loop
    // may change the brush freely.
    const CPen pen = dc->SelectPen(CPen(PS_SOLID, RGB(0, 0, 0)));
    const CBrush brush = dc->GetBrush();
    if (count >= 2 && !m_bNoLines) {
        // Inverted, so that drawing the editor again takes its lines away.
        const int rop = dc->SetROP2(R2_NOT);
        dc->MoveTo(GetPointPixels(0));
        for (int i = 1; i < count; ++i) dc->LineTo(GetPointPixels(i));
        if (m_bClosed) dc->LineTo(GetPointPixels(0));
        // The old mode must be back before the handles, or Rectangle would invert what lies
        // beneath instead of painting the chosen colour.
        dc->SetROP2(rop);
    }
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
