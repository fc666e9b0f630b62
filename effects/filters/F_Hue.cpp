/*
 * Converts two curve-mapped parameters into wheel and byte units once per frame, then lets
 * ShiftHueRow change each row in place.
 */
#include "effects/filters/F_Hue.h"

#include "effects/filters/HueShiftRow.h"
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
    // Rescales percent to the byte range, truncating toward zero: 50 gives 127 and -50 gives -127.
    const LONG saturationShift = ParamAt(*values, 1, tm) * 255 / 100;
    const int width = image->GetWidth();
    for (int y = 0; y < image->GetHeight(); ++y) ShiftHueRow(image->GetRow(y), width, int(hueShift), int(saturationShift));
}
