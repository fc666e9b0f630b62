#include "lib/Zuapi/tools/SharpKernel.h"

namespace hosttools {

int Sharpen3x3(const ToolImageView& src, ToolImageView& dst, bool allNeighbours)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolImageView& s = source.View();
    const int w = s.width, ch = s.bytesPerPixel;
    for (int y = 0; y < s.height; ++y) {
        const BYTE* up = ToolRow(s, ClampIndex(y + 1, s.height));
        const BYTE* mid = ToolRow(s, y);
        const BYTE* down = ToolRow(s, ClampIndex(y - 1, s.height));
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            const int l = ClampIndex(x - 1, w) * ch, c0 = x * ch, r = ClampIndex(x + 1, w) * ch;
            for (int c = 0; c < ch; ++c) {
                int around = up[c0 + c] + down[c0 + c] + mid[l + c] + mid[r + c];
                int v;
                if (allNeighbours) {
                    around += up[l + c] + up[r + c] + down[l + c] + down[r + c];
                    v = 9 * mid[c0 + c] - around;
                } else {
                    v = 5 * mid[c0 + c] - around;
                }
                d[c0 + c] = ClampByte(v);
            }
        }
    }
    return 0;
}

} // namespace hosttools
