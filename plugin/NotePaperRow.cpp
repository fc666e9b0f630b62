// Pass 1 runs left to right: paper tones quantised from the brightness, ink where the current
// row and the row after it both brighten. Pass 2 runs right to left over pass 1's values: a
// shadow rising from each ink pixel, and the grain contrast elsewhere.
#include "plugin/NotePaperRow.h"

#include <algorithm>

namespace {

struct RgbPixels {
    static constexpr int kBytes = 3;
    static int Brightness(const BYTE* p) { return (p[0] + p[1] + p[2]) / 3; }
    static int LastRowValue(const BYTE* p) { return std::max({p[0], p[1], p[2]}); }
};

struct GrayPixels {
    static constexpr int kBytes = 1;
    static int Brightness(const BYTE* p) { return p[0]; }
    static int LastRowValue(const BYTE* p) { return p[0]; }
};

template <typename Pixels>
int BrightnessAt(const NotePaperSourceRow& row, int i)
{
    return Pixels::Brightness(row.pixels + std::min(i, row.available - 1) * Pixels::kBytes);
}

// Paper tone of brightness b with quantisation step s; `cap` when the tone would pass 255.
int Tone(int b, unsigned s, int cap)
{
    const unsigned q = ((unsigned(b) + s) / s * s) / 2;
    return 127 + q <= 255 ? int(127 + q) : cap;
}

template <typename Pixels>
void Row(NotePaperSourceRow cur, NotePaperSourceRow next, int n, const NotePaperSettings& settings, DWORD* out,
    CNotePaperRand& rand)
{
    if (n <= 0)
        return;
    if (!next.pixels) {
        for (int i = 0; i < n; ++i)
            out[i] = DWORD(Pixels::LastRowValue(cur.pixels + std::min(i, cur.available - 1) * Pixels::kBytes))
                * 0x010101u;
        return;
    }
    const unsigned level = std::clamp<DWORD>(settings.level, 1, 255);
    const unsigned relief = std::min<DWORD>(settings.relief, 16);
    const unsigned s = 255 / level;
    // 32-bit unsigned, as stored: a grain of 2^31 or more wraps (2^31 turns the grain off).
    const DWORD g2 = 2u * settings.grain;
    const int grainOn = g2 != 0 ? 1 : 0;

    // Pass 1. v before the first pixel is the first next-row tone, so its comparison fails.
    int t = Tone(BrightnessAt<Pixels>(cur, 0), s, 255);
    int u = Tone(BrightnessAt<Pixels>(next, 0), s, 255);
    int o = BrightnessAt<Pixels>(next, 1);
    int v = u;
    for (int i = 0; i < n; ++i) {
        const int noise = (rand.Next() * grainOn) / -8000;
        const int c = BYTE(Tone(BrightnessAt<Pixels>(cur, i + 1), s, 250) + noise);
        const int w = Tone(BrightnessAt<Pixels>(next, i + 2), s, 255);
        if (c - t > 8 && (u - v > 8 || o - u > 8 || w - o > 8))
            t = 0;
        out[i] = DWORD(t);
        v = u;
        u = o;
        t = c;
        o = w;
    }

    // Pass 2. The first element's left neighbour, outside the row, is the element itself.
    bool shadow = false;
    unsigned h = unsigned(grainOn), paper = unsigned(grainOn);
    int k = grainOn;
    for (int i = n - 1; i >= 0; --i) {
        const int a = int(out[i] & 0xFF);
        const int left = int(out[i > 0 ? i - 1 : 0] & 0xFF);
        if (a == 0) {
            shadow = true;
            k = 5;
            h = 0;
            paper = unsigned(left);
        }
        if (a - int(paper) > 8 && k != 0)
            shadow = false;
        DWORD d;
        if (shadow && h < 127) {
            h = h + (24 * (paper - h) / (relief + 3)) / 8;
            --k;
            d = h & 0xFF;
        } else {
            // Unsigned 32-bit: a negative result compares as large and becomes 255 too.
            const DWORD sharpened = DWORD(a) + DWORD(a - left) * g2;
            d = sharpened >= 255 ? 255 : sharpened;
        }
        out[i] = d * 0x010101u;
    }
}

} // namespace

void NotePaperRowRgb(NotePaperSourceRow cur, NotePaperSourceRow next, int n, const NotePaperSettings& settings,
    DWORD* out, CNotePaperRand& rand)
{
    Row<RgbPixels>(cur, next, n, settings, out, rand);
}

void NotePaperRowGray(NotePaperSourceRow cur, NotePaperSourceRow next, int n, const NotePaperSettings& settings,
    DWORD* out, CNotePaperRand& rand)
{
    Row<GrayPixels>(cur, next, n, settings, out, rand);
}
