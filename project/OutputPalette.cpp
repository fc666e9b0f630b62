/*
 * Builds the 256 colours and a lookup of 32768 entries once, then reduces frames with one table
 * read per pixel. The colours are filled first because the lookup is measured against them.
 */
#include "project/OutputPalette.h"

#include <climits>
#include <cstddef>

const COutputPalette& COutputPalette::Get()
{
    static const COutputPalette palette;
    return palette;
}

COutputPalette::COutputPalette()
{
    int n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) m_colors[n++] = {BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0};
    // Greys between the cube's own, 0 and 255 excluded (the cube has them).
    for (int i = 1; i <= 40; ++i) {
        // Runs from 6 at i = 1 to 248 at i = 40; with the cube's 216 colours this fills all 256
        // entries.
        const BYTE v = BYTE(i * 255 / 41);
        m_colors[n++] = {v, v, v, 0};
    }
    for (int key = 0; key < (1 << 15); ++key) {
        // The centre of the 15-bit cell.
        const int r = ((key >> 10) & 31) * 255 / 31, g = ((key >> 5) & 31) * 255 / 31, b = (key & 31) * 255 / 31;
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < 256; ++i) {
            const int dr = r - m_colors[i].rgbRed, dg = g - m_colors[i].rgbGreen, db = b - m_colors[i].rgbBlue;
            const int d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lower index on a tie, so a cube colour wins over an
            // equally near grey.
            if (d < bestDistance) bestDistance = d, best = i;
        }
        m_nearest[key] = BYTE(best);
    }
}

void COutputPalette::Reduce(const BYTE* bits, LONG srcStride, LONG width, LONG height, BYTE* out) const
{
    // Rows are padded to 4 bytes: a width of 5 takes 8.
    const LONG dstStride = (width * 8 + 31) / 32 * 4;
    for (LONG y = 0; y < height; ++y) {
        const BYTE* s = bits + size_t(y) * size_t(srcStride);
        BYTE* d = out + size_t(y) * size_t(dstStride);
        // Source pixels are stored blue, green, red.
        for (LONG x = 0; x < width; ++x, s += 3) d[x] = Nearest(s[2], s[1], s[0]);
    }
}
