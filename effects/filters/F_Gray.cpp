/*
 * Overwrites each pixel in place with the unweighted mean of its bytes.
 */
#include "effects/filters/F_Gray.h"

#include "media/Image.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Gray, CFilterTool)

CF_Gray::CF_Gray()
{
    m_def.m_strName = LoadString(175);
    m_def.m_nTemplateId = 175;
}

void CF_Gray::Process(CPane*, const CFilterParameters* values, int, CImage* image)
{
    if (!Fits(values) || !HasPixels(image)) return;
    const int width = image->GetWidth();
    for (int y = 0; y < image->GetHeight(); ++y) {
        BYTE* p = image->GetRow(y);
        // The sum is an int taken before any byte is stored: 10, 20 and 31 give 61 / 3 = 20.
        for (int x = 0; x < width; ++x, p += 3) p[0] = p[1] = p[2] = BYTE((p[0] + p[1] + p[2]) / 3);
    }
}
