// Emboss: the brightness slope along the angle (degrees, counter-clockwise from the first
// column towards the last, rows counted upwards as the bitmap stores them) raised from the
// base colour. Values: window width and height (the slope is taken half a window apart),
// unused, angle, base colour (r + g * 256 + b * 65536).
#include "lib/Zuapi/tools/EmbossRow.h"
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolPlaneRow.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <cmath>
#include <cstring>
#include <vector>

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

    // The brightness rows padded with their edge pixels, so that the row loop needs no clamps;
    // kept per thread between frames.
    const int rx = window.rx, ry = window.ry;
    const size_t padded = size_t(w) + 2 * size_t(rx);
    thread_local std::vector<BYTE> luma;
    luma.resize(padded * size_t(h));
    for (int y = 0; y < h; ++y) {
        BYTE* row = luma.data() + size_t(y) * padded;
        const BYTE* s = ToolRow(src, y);
        if (ch == 1)
            std::memcpy(row + rx, s, size_t(w));
        else
            ToolPlaneRow(s, w, row + rx, nullptr, nullptr, nullptr);
        std::memset(row, row[rx], size_t(rx));
        std::memset(row + rx + w, row[rx + w - 1], size_t(rx));
    }
    auto lumaRow = [&](int y) { return luma.data() + size_t(ClampIndex(y, h)) * padded; };
    EmbossRowArgs args{};
    args.width = w;
    args.rx = rx;
    args.cx = cx;
    args.cy = cy;
    args.channels = ch;
    for (int c = 0; c < 3; ++c)
        args.base[c] = ch == 1 ? baseGrey : baseBgr[c];
    for (int y = 0; y < h; ++y) {
        args.up = lumaRow(y - ry);
        args.mid = lumaRow(y);
        args.down = lumaRow(y + ry);
        args.out = ToolRow(dst, y);
        EmbossRow(args);
    }
    return 0;
}
