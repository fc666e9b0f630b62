/*
 * Blends the hue and saturation of the start and end colours once per frame, then rebuilds each
 * pixel from them and its own lightness.
 */
#include "effects/filters/F_Colorize.h"

#include <algorithm>
#include <cstdint>

#include "media/ColorSpace.h"
#include "media/Image.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Colorize, CFilterTool)

CF_Colorize::CF_Colorize()
{
    m_def.m_strName = LoadString(312);
    m_def.m_nTemplateId = 312;
    m_def.m_bHasColor = TRUE;
    m_def.m_crStart = m_def.m_crEnd = RGB(0, 0, 0);
}

void CF_Colorize::Process(CPane*, const CFilterParameters* values, int t, CImage* image)
{
    if (!Fits(values) || !HasPixels(image)) return;
    LONG h1, s1, l1, h2, s2, l2;
    RgbToHsl(values->m_crStart & 0xFF, (values->m_crStart >> 8) & 0xFF, (values->m_crStart >> 16) & 0xFF, h1, s1, l1);
    RgbToHsl(values->m_crEnd & 0xFF, (values->m_crEnd >> 8) & 0xFF, (values->m_crEnd >> 16) & 0xFF, h2, s2, l2);
    // The clamp keeps both weights within 0..10000, and adding 5000 rounds the quotient. Hues 100
    // and 200 at t = 2500 give 1255000 / 10000 = 125. The blend is plainly numeric, so it may take
    // the long way round the hue circle.
    const int64_t tt = std::clamp(t, 0, 10000);
    const LONG hue = LONG(((10000 - tt) * h1 + h2 * tt + 5000) / 10000);
    const LONG saturation = LONG(((10000 - tt) * s1 + s2 * tt + 5000) / 10000);
    const int width = image->GetWidth();
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* p = image->GetRow(y);
        for (int x = 0; x < width; ++x, p += 3) {
            LONG ph, ps, l, r, g, b;
            RgbToHsl(p[2], p[1], p[0], ph, ps, l);
            HslToRgb(hue, saturation, l, r, g, b);
            p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r);
        }
    }
}
