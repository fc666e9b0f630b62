// Scatter: each pixel takes the colour of a pixel within the window around it, chosen by a hash
// of its position and the window, so the same frame always scatters the same way.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/ToolSupport.h"

#include <cstdint>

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

// n % d without a division: a 64-bit reciprocal and two products, exact for every 32-bit n and
// nonzero d (the division was most of this tool's time).
class Remainder {
public:
    explicit Remainder(uint32_t d) : m_d(d), m_inverse(UINT64_MAX / d + 1) {}
    uint32_t Of(uint32_t n) const { return uint32_t((unsigned __int128)(m_inverse * n) * m_d >> 64); }

private:
    uint64_t m_d, m_inverse;
};

int RunTornadoDrawing(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)
{
    if (!ValidToolViews(src, dst))
        return kToolBadImage;
    const ToolSource source(src, dst);
    const ToolImageView& s = source.View();
    const ToolWindow window = ReadToolWindow(values, valueCount, 3);
    const uint32_t bw = uint32_t(2 * window.rx + 1), bh = uint32_t(2 * window.ry + 1);
    const uint32_t salt = (bw << 16) | bh;
    const Remainder byWidth(bw), byHeight(bh);
    const int ch = s.bytesPerPixel;
    for (int y = 0; y < s.height; ++y) {
        BYTE* d = ToolRow(dst, y);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t h = MixPosition(uint32_t(x), uint32_t(y), salt);
            const int sx = ClampIndex(x + int(byWidth.Of(h)) - window.rx, s.width);
            const int sy = ClampIndex(y + int(byHeight.Of(h >> 16)) - window.ry, s.height);
            const BYTE* p = ToolRow(s, sy) + sx * ch;
            if (ch == 3) {
                d[x * 3] = p[0];
                d[x * 3 + 1] = p[1];
                d[x * 3 + 2] = p[2];
            } else {
                d[x] = p[0];
            }
        }
    }
    return 0;
}
