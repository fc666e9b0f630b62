/*
 * Builds the site, the pattern and the comparison shared by the host tests.
 */
#include "lib/Zuapi/HostTestSupport.h"

#include <cstring>

TestSite::TestSite()
{
    site.version = 1;
    for (int i = 0; i < 9; ++i) {
        // All nine tables share one entries array, and the site points into this object.
        desc[i] = ToolCallbackDesc{entries, 1, 1, 0};
        site.tables[i] = &desc[i];
    }
    QvInitSitePrivateData(&site);
}

WA* MakePattern(int kind, int width, int height)
{
    WA* wa = new WA(kind, width, height, nullptr);
    const int bpp = kind == WA_KIND_RGB ? 3 : 1;
    WAPIX pix(wa, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < bpp; ++c) {
                // With width 40, x 39 and c 2 this is 195 + 40 = 235, so it fits a byte.
                const int base = x * 200 / width + c * 20;
                pix.GetAccessToRow(y)[x * bpp + c] = BYTE(((x / 8 + y / 8) % 2) ? base : 255 - base);
            }
    return wa;
}

// Compares whole rows, padding included.
bool SamePixels(const WA* a, const WA* b)
{
    return a->m_nRowBytes == b->m_nRowBytes && a->m_nHeight == b->m_nHeight &&
           std::memcmp(a->m_pBits, b->m_pBits, size_t(a->m_nRowBytes) * size_t(a->m_nHeight)) == 0;
}
