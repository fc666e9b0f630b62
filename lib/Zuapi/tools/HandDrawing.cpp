// Hand drawing: a grey pencil sketch. The brightness is divided by its own window mean
// (a colour dodge against the blurred negative): flat areas turn white, lines darker than
// their surroundings stay as strokes.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <algorithm>
#include <cstring>

using namespace hosttools;

int RunHandDrawing(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const int w = src.width, h = src.height, ch = src.bytesPerPixel;
    std::vector<BYTE> luma, blur(size_t(w) * size_t(h));
    std::vector<uint32_t> temp;
    ToolLumaPlane(src, luma); // read everything before dst is written
    BoxMean(luma.data(), w, blur.data(), w, w, h, 1, ReadToolWindow(values, valueCount, 7), temp);
    for (int y = 0; y < h; ++y) {
        const BYTE* l = luma.data() + size_t(y) * size_t(w);
        const BYTE* b = blur.data() + size_t(y) * size_t(w);
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            int v;
            if (b[x] == 0)
                v = l[x] ? 255 : 0;
            else
                v = std::min(255, l[x] * 255 / b[x]);
            std::memset(d + x * ch, v, size_t(ch));
        }
    }
    return 0;
}
