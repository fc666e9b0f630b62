#include "effects/filters/F_Hue.h"

#include <algorithm>

#include "media/ColorSpace.h"
#include "media/Image.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Hue, CFilterTool)

CF_Hue::CF_Hue()
{
    m_def.m_strName = LoadString(176);
    m_def.m_nTemplateId = 176;
    m_def.AddParam(-180, 180, 0, LoadString(274));
    m_def.AddParam(-100, 100, 0, LoadString(272));
}

void CF_Hue::Process(CPane*, const CFilterParameters* values, int t, CImage* image)
{
    if (!Fits(values) || !HasPixels(image)) return;
    const int tm = values->CurveMap(t);
    // With the hue in -180..180 one wrap brings every shifted hue back onto the wheel.
    const LONG hueShift = ParamAt(*values, 0, tm) * 1536 / 360;
    const LONG saturationShift = ParamAt(*values, 1, tm) * 255 / 100;
    const int width = image->GetWidth();
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* p = image->GetRow(y);
        for (int x = 0; x < width; ++x, p += 3) {
            LONG h, s, v;
            RgbToHsv1536(p[2], p[1], p[0], h, s, v);
            h += hueShift;
            if (h < 0) h += 1536;
            if (h >= 1536) h -= 1536;
            s = std::clamp<LONG>(s + saturationShift, 0, 255);
            WORD r = p[2], g = p[1], b = p[0];
            Hsv1536ToRgb(h, s, WORD(v), r, g, b);
            p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r);
        }
    }
}
