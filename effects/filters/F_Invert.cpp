/*
 * Fetches the clip's frame mirrored in time into the image, which stays untouched without a pane
 * or with an empty clip.
 */
#include "effects/filters/F_Invert.h"

#include <algorithm>
#include <cstdint>

#include "media/Image.h"
#include "project/Pane.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Invert, CFilterTool)

CF_Invert::CF_Invert()
{
    m_def.m_strName = LoadString(177);
    m_def.m_nTemplateId = 177;
}

void CF_Invert::Process(CPane* pane, const CFilterParameters* values, int t, CImage* image)
{
    if (!pane || !Fits(values) || !image) return;
    const int64_t length = pane->GetLength();
    if (length < 1) return;
    // For length 100, t = 2500 gives 75; t = 0 gives 100, clamped to the last frame, 99.
    const int64_t frame = std::clamp<int64_t>(length - (length * t + 5000) / 10000, 0, length - 1);
    // Replaces the picture, and so the work of the filters before this one.
    pane->GetFrame(double(frame), image, FALSE);
}
