#include "effects/filters/F_Crop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "media/Image.h"
#include "res/Strings.h"

IMPLEMENT_DYNAMIC(CF_Crop, CFilterTool)

CF_Crop::CF_Crop()
{
    m_def.m_strName = LoadString(179);
    m_def.m_nTemplateId = 179;
    m_def.AddParam(0, 1000, 0, LoadString(275));
    m_def.AddParam(0, 1000, 0, LoadString(277));
    m_def.AddParam(0, 1000, 1000, LoadString(278));
    m_def.AddParam(0, 1000, 1000, LoadString(279));
}

void CF_Crop::Process(CPane*, const CFilterParameters* values, int t, CImage* image)
{
    if (!Fits(values) || !HasPixels(image)) return;
    // Per mille of the frame, each clamped into 0..1000, so the rectangle stays within one
    // frame's size of the picture.
    const int64_t x = ParamAt(*values, 0, t), y = ParamAt(*values, 1, t);
    const int64_t wp = ParamAt(*values, 2, t), hp = ParamAt(*values, 3, t);
    const int64_t w = image->GetWidth(), h = image->GetHeight();

    int64_t left = x * w / 1000;
    int64_t right = left + wp * w / 1000;
    // Rows count from the bottom of the picture; Y is measured from its top edge.
    int64_t bottom = (1000 - hp - y) * h / 1000;
    int64_t top = bottom + hp * h / 1000;
    if (left > right) std::swap(left, right);
    if (bottom > top) std::swap(bottom, top);
    if (bottom == h) bottom = h - 1;
    if (left == w) left = w - 1;
    top = std::min(std::max(top, bottom + 1), h);
    right = std::min(std::max(right, left + 1), w);

    const int cw = int(right - left), ch = int(top - bottom);
    CImage crop(CSize(cw, ch));
    // Rows below the picture repeat its bottom row.
    for (int r = 0; r < ch; ++r) {
        const int64_t sy = std::clamp<int64_t>(bottom + r, 0, h - 1);
        std::memcpy(crop.GetRow(r), image->GetRow(int(sy)) + left * 3, size_t(cw) * 3);
    }
    image->Clear();
    image->DrawFrom(&crop.GetInfo()->bmiHeader, crop.GetBits(), TRUE);
}
