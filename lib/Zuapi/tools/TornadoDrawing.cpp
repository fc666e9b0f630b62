// Scatter: each pixel takes the colour of a pixel within the window around it, chosen by a hash
// of its position and the window, so the same frame always scatters the same way.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <cstring>

using namespace hosttools;

static uint32_t MixPosition(uint32_t x, uint32_t y, uint32_t salt)
{
    uint32_t h = x * 0x9E3779B1u ^ (y * 0x85EBCA77u + 0x27D4EB2Fu) ^ salt;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

int RunTornadoDrawing(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolImageView& s = source.View();
    const ToolWindow window = ReadToolWindow(values, valueCount, 3);
    const uint32_t bw = uint32_t(2 * window.rx + 1), bh = uint32_t(2 * window.ry + 1);
    const uint32_t salt = (bw << 16) | bh;
    const int ch = s.bytesPerPixel;
    for (int y = 0; y < s.height; ++y) {
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t h = MixPosition(uint32_t(x), uint32_t(y), salt);
            const int sx = ClampIndex(x + int(h % bw) - window.rx, s.width);
            const int sy = ClampIndex(y + int((h >> 16) % bh) - window.ry, s.height);
            std::memcpy(d + x * ch, ToolRow(s, sy) + sx * ch, size_t(ch));
        }
    }
    return 0;
}
