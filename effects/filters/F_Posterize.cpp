/*
 * Reduces the tones of a picture in place through one 256-entry lookup table per channel. The
 * tables are built once per frame from the three parameters at the curve-mapped time, so the pixel
 * loop does no arithmetic on colours.
 */
#include "effects/filters/F_Posterize.h"

#include <algorithm>

#include "media/Image.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Posterize, CFilterTool)

namespace {
void BuildLevels(BYTE table[256], int levels)
{
    // The division needs levels of at least 2, which ParamAt's clamp into 2..64 ensures. With 64
    // levels step is 4 and input 255 rounds to 256, so without the min the BYTE would wrap to 0.
    const int step = 255 / (levels - 1);
    for (int i = 0; i < 256; ++i) table[i] = BYTE(std::min(255, ((step / 2 + i) / step) * step));
}
}

CF_Posterize::CF_Posterize()
{
    m_def.m_strName = LoadString(178);
    m_def.m_nTemplateId = 178;
    m_def.AddParam(2, 64, 2, "R");
    m_def.AddParam(2, 64, 2, "G");
    m_def.AddParam(2, 64, 2, "B");
}

void CF_Posterize::Process(CPane*, const CFilterParameters* values, int t, CImage* image)
{
    if (!Fits(values) || !HasPixels(image)) return;
    const int tm = values->CurveMap(t);
    BYTE red[256], green[256], blue[256];
    BuildLevels(red, ParamAt(*values, 0, tm));
    BuildLevels(green, ParamAt(*values, 1, tm));
    BuildLevels(blue, ParamAt(*values, 2, tm));
    const int width = image->GetWidth();
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* p = image->GetRow(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // Pixels are stored blue, green, red, while the parameters run R, G, B.
            p[0] = blue[p[0]];
            p[1] = green[p[1]];
            p[2] = red[p[2]];
        }
    }
}
