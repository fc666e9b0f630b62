// Emboss: the brightness slope along the angle (degrees, counter-clockwise from the first
// column towards the last, rows counted upwards as the bitmap stores them) raised from the
// base colour. Values: window width and height (the slope is taken half a window apart),
// unused, angle, base colour (r + g * 256 + b * 65536).
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <cmath>

using namespace hosttools;

int RunEmbossEffect(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const int w = src.width, h = src.height, ch = src.bytesPerPixel;
    const ToolWindow window = ReadToolWindow(values, valueCount, 3);
    const int angle = ToolValue(values, valueCount, 3, 0) % 360;
    const COLORREF base = COLORREF(ToolValue(values, valueCount, 4, int(RGB(128, 128, 128))));
    const double rad = angle * (3.14159265358979323846 / 180.0);
    // Direction weights in 1/256: exact 0 and +-256 at multiples of 90 degrees.
    const int cx = int(std::lround(std::cos(rad) * 256.0));
    const int cy = int(std::lround(std::sin(rad) * 256.0));
    const BYTE baseBgr[3] = {GetBValue(base), GetGValue(base), GetRValue(base)};
    const int baseGrey = ToolLuma(baseBgr);

    std::vector<BYTE> luma;
    ToolLumaPlane(src, luma);
    auto L = [&](int x, int y) { return int(luma[size_t(ClampIndex(y, h)) * size_t(w) + size_t(ClampIndex(x, w))]); };
    const int rx = window.rx, ry = window.ry;
    for (int y = 0; y < h; ++y) {
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < w; ++x) {
            // Sobel slopes, each in -1020..1020.
            const int gx = (L(x + rx, y - ry) + 2 * L(x + rx, y) + L(x + rx, y + ry))
                - (L(x - rx, y - ry) + 2 * L(x - rx, y) + L(x - rx, y + ry));
            const int gy = (L(x - rx, y + ry) + 2 * L(x, y + ry) + L(x + rx, y + ry))
                - (L(x - rx, y - ry) + 2 * L(x, y - ry) + L(x + rx, y - ry));
            const int relief = (gx * cx + gy * cy) / 1024;
            if (ch == 1) {
                d[x] = ClampByte(baseGrey + relief);
            } else {
                for (int c = 0; c < 3; ++c)
                    d[x * 3 + c] = ClampByte(baseBgr[c] + relief);
            }
        }
    }
    return 0;
}
