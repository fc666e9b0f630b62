/*
 * Builds a 256-entry table once per frame from two curve-mapped parameters, then replaces every
 * colour byte by lookup.
 */
#include "effects/filters/F_Bright.h"

#include <algorithm>

#include "media/Image.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Bright, CFilterTool)

CF_Bright::CF_Bright()
{
    m_def.m_strName = LoadString(174);
    m_def.m_nTemplateId = 174;
    m_def.AddParam(-100, 100, 0, LoadString(271));
    m_def.AddParam(-100, 100, 0, LoadString(267));
}

void CF_Bright::Process(CPane*, const CFilterParameters* values, int t, CImage* image)
{
    if (!Fits(values) || !HasPixels(image)) return;
    const int tm = values->CurveMap(t);
    const int b = ParamAt(*values, 0, tm);
    const int c = ParamAt(*values, 1, tm);
    BYTE table[256];
    // Contrast scales around 128, then brightness shifts. For i = 200, c = 50, b = 10: 108 + 25 +
    // 128 = 261, clamped to 255 because BYTE would wrap it to 5.
    for (int i = 0; i < 256; ++i) table[i] = BYTE(std::clamp((i - 128) * (c + 100) / 100 + (5 * b) / 2 + 128, 0, 255));
    const int rowBytes = image->GetWidth() * 3;
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* p = image->GetRow(y);
        for (int x = 0; x < rowBytes; ++x) p[x] = table[p[x]];
    }
}
