// The border a module tool draws along the edge its module marked.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "media/GaussBlur.h"
#include "media/Image.h"
#include "transitions/TransitionTool.h"

namespace {
// Sets to 255 every pixel nearer than `r` (in steps along rows and columns) to a marked
// one, and clears the rest: the union of the diamonds around the marked pixels, in two
// sweeps of a city-block distance map whatever the radius.
void WidenMask(BYTE* mask, int width, int height, int stride, int64_t r)
{
    const int64_t far = int64_t(width) + height + 1;
    std::vector<int32_t> d(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const BYTE* m = mask + ptrdiff_t(y) * stride;
        int32_t* row = d.data() + ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x) {
            int64_t v = m[x] ? 0 : far;
            if (x > 0) v = std::min<int64_t>(v, row[x - 1] + 1);
            if (y > 0) v = std::min<int64_t>(v, row[x - width] + 1);
            row[x] = int32_t(v);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        int32_t* row = d.data() + ptrdiff_t(y) * width;
        BYTE* m = mask + ptrdiff_t(y) * stride;
        for (int x = width - 1; x >= 0; --x) {
            int64_t v = row[x];
            if (x + 1 < width) v = std::min<int64_t>(v, row[x + 1] + 1);
            if (y + 1 < height) v = std::min<int64_t>(v, row[x + width] + 1);
            row[x] = int32_t(v);
            m[x] = v < r ? 255 : 0;
        }
    }
}

bool AnyMarked(const BYTE* mask, size_t bytes)
{
    return std::any_of(mask, mask + bytes, [](BYTE v) { return v != 0; });
}

double SmoothingSize(int smoothing) { return smoothing == 1 ? 2.0 : smoothing == 2 ? 4.0 : 6.0; }
}

void CTransitionTool::ApplyEdgeMask(CImage* dst, BYTE* mask, const CTransitionParameters& params)
{
    if (!dst || !dst->GetBits() || !mask) return;
    const int width = dst->GetSafeWidth(), height = dst->GetSafeHeight();
    if (width <= 0 || height <= 0) return;
    const int stride = (width + 3) / 4 * 4;
    const size_t bytes = size_t(stride) * size_t(height);
    // Nothing marked, or a border of no width: the frame stays as the module drew it.
    if (!AnyMarked(mask, bytes) || params.m_nBorderSize <= 0) return;
    WidenMask(mask, width, height, stride, std::min<int64_t>(params.m_nBorderSize, int64_t(width) + height + 1));

    const int s = params.m_nSmoothing;
    if (s != 0) {
        const double size = SmoothingSize(s);
        GaussBlurPlane(width, height, stride, mask, size);
        BrightenPlane(width, height, stride, mask, size);
    }

    if (params.m_bColorBorder) {
        const COLORREF c = COLORREF(params.m_crBorder);
        const int k[3] = {GetBValue(c), GetGValue(c), GetRValue(c)};
        for (int y = 0; y < height; ++y) {
            const BYTE* m = mask + ptrdiff_t(y) * stride;
            BYTE* p = dst->GetRow(y);
            for (int x = 0; x < width; ++x, p += 3) {
                const int w = m[x];
                if (!w) continue;
                for (int ch = 0; ch < 3; ++ch) p[ch] = BYTE((p[ch] * (255 - w) + k[ch] * w + 127) / 255);
            }
        }
        return;
    }

    // A soft seam: the blurred frame shows through the mask.
    const LONG rowBytes = dst->GetStride();
    std::vector<BYTE> blurred(dst->GetBits(), dst->GetBits() + size_t(rowBytes) * size_t(height));
    if (s >= 1 && s <= 3) GaussBlurRgb(width, height, rowBytes, blurred.data(), SmoothingSize(s));
    for (int y = 0; y < height; ++y) {
        const BYTE* m = mask + ptrdiff_t(y) * stride;
        const BYTE* b = blurred.data() + ptrdiff_t(y) * rowBytes;
        BYTE* p = dst->GetRow(y);
        for (int x = 0; x < width; ++x, p += 3, b += 3) {
            const int w = m[x];
            if (!w) continue;
            for (int ch = 0; ch < 3; ++ch) p[ch] = BYTE((b[ch] * w + p[ch] * (255 - w) + 127) / 255);
        }
    }
}
