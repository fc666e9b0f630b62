// The "Super Screen" key: pixels classified by sampled colours, the screen
// replaced by the background carrying the screen's lighting, borders colour-corrected.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "effects/key/Transparency.h"
#include "media/GaussBlur.h"
#include "media/Image.h"
#include "media/MyException.h"

namespace {

// Marks centre - band to centre + band, cut at the table's ends: centre 3 with band 8 marks 0..11.
// Entries are set and never cleared here, so the ranges of several samples add up.
void SetRange(BOOL (&table)[256], int centre, int band)
{
    for (int i = std::max(centre - band, 0); i <= std::min(centre + band, 255); ++i) table[i] = TRUE;
}

BYTE Clamp255(int v) { return BYTE(std::clamp(v, 0, 255)); }

}  // namespace

// Works out the hue on a circle of 1536 steps, 256 for each sixth, then scales it to a byte. Pure
// green gives x1 = 256, x2 = 0, x3 = 256, so hue 512 and h = 515 x 255 / 1530 = 85.
void CTransparency::RgbToHsv(int r, int g, int b, int& h, int& s, int& v)
{
    const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    v = mx;
    s = mx == 0 ? 0 : std::min((mx - mn) * 256 / mx, 255);
    // Greys leave here with hue 0, which also keeps d below from being a zero divisor.
    if (s == 0) {
        h = 0;
        return;
    }
    const int d = mx - mn;
    const int x1 = (mx - r) * 256 / d, x2 = (mx - g) * 256 / d, x3 = (mx - b) * 256 / d;
    int hue;
    if (r == mx) hue = x3 - x2;
    else if (g == mx) hue = x1 - x3 + 512;
    else hue = x2 - x1 + 1024;
    // Negative hues come from the red case: (255, 0, 255) gives -256, which becomes 1280.
    if (hue < 0) hue += 1536;
    // The limit matters because h indexes tables of 256 entries: hue 1535 would otherwise give
    // 256.
    h = std::min((hue + 3) * 255 / 1530, 255);
}

static int HueOf(COLORREF c)
{
    int h, s, v;
    CTransparency::RgbToHsv(GetRValue(c), GetGValue(c), GetBValue(c), h, s, v);
    return h;
}

// Turns the sample lists into lookup tables, so that Classify costs a few reads a pixel however
// many samples there are. Must run before Classify, since the samples may have changed since the
// last pass.
void CTransparency::BuildSampleTables()
{
    std::fill(std::begin(m_KeyHue), std::end(m_KeyHue), FALSE);
    std::fill(std::begin(m_ContentR), std::end(m_ContentR), FALSE);
    std::fill(std::begin(m_ContentG), std::end(m_ContentG), FALSE);
    std::fill(std::begin(m_ContentB), std::end(m_ContentB), FALSE);
    std::fill(std::begin(m_BorderHue), std::end(m_BorderHue), FALSE);
    int64_t brightness = 0;
    for (COLORREF c : m_Params.m_TranspSamples.GetColors()) {
        brightness += (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
        SetRange(m_KeyHue, HueOf(c), 8);
    }
    const int samples = m_Params.m_TranspSamples.GetCount();
    m_nKeyBrightness = samples ? LONG(brightness / samples) : 1;
    // The channels are marked independently, so samples (200, 10, 10) and (10, 200, 10) also cover
    // (200, 200, 10).
    for (COLORREF c : m_Params.m_ContentSamples.GetColors()) {
        SetRange(m_ContentR, GetRValue(c), 8);
        SetRange(m_ContentG, GetGValue(c), 8);
        SetRange(m_ContentB, GetBValue(c), 8);
    }
    for (COLORREF c : m_Params.m_BorderSamples.GetColors()) SetRange(m_BorderHue, HueOf(c), 4);
}

// The order of the tests decides overlaps: a screen hue wins over a border hue, unless the colour
// is a content colour, which then still gets the border test. Without samples every pixel is
// subject. The channels index tables, so they must lie in 0..255.
int CTransparency::Classify(int r, int g, int b) const
{
    int h, s, v;
    RgbToHsv(r, g, b, h, s, v);
    if (m_KeyHue[h] && !(m_ContentR[r] && m_ContentG[g] && m_ContentB[b])) return 0;
    if (m_BorderHue[h]) return 1;
    return 2;
}

// Runs in two passes over the picture: the first classifies each pixel into three weights and sums
// the channels, the second replaces the screen. An optional blur of the weights comes between
// them, and CorrectBorders follows.
void CTransparency::KeySuperScreen(int t, CImage* background, CImage* overlay, CImage* out)
{
    CheckImages(background, overlay, out);
    const int w = out->GetWidth(), h = out->GetHeight();
    const std::ptrdiff_t stride = out->GetStride();
    DeleteMask();
    BuildSampleTables();
    // Pixels that no later step writes keep the overlay's colour from this copy.
    std::memcpy(out->GetBits(), overlay->GetBits(), size_t(stride) * size_t(h));

    // The weights stay allocated between passes; every pixel's are rewritten and
    // the row padding stays zero.
    const size_t bytes = size_t(stride) * size_t(h);
    try {
        if (m_Weights.size() != bytes) m_Weights.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        throw new CMyException(2);
    }
    m_pMaskBits = m_Weights.data();

    int64_t overSum[3] = {0, 0, 0}, backSum[3] = {0, 0, 0};
    for (int y = 0; y < h; ++y) {
        const BYTE* o = overlay->GetRow(y);
        const BYTE* b = background->GetRow(y);
        BYTE* wt = m_pMaskBits + y * stride;
        for (int x = 0; x < w; ++x, o += 3, b += 3, wt += 3) {
            const int cls = Classify(o[2], o[1], o[0]);
            // The three class weights are laid out like a pixel's three colour bytes, so one
            // GaussBlurRgb call can soften them all.
            wt[0] = cls == 0 ? 255 : 0;
            wt[1] = cls == 1 ? 255 : 0;
            wt[2] = cls == 2 ? 255 : 0;
            for (int c = 0; c < 3; ++c) {
                overSum[c] += o[c];
                backSum[c] += b[c];
            }
        }
    }
    // CheckImages has refused empty images, so this is at least 1.
    const int64_t pixels = int64_t(w) * h;
    m_nOverAvgB = LONG(overSum[0] / pixels);
    m_nOverAvgG = LONG(overSum[1] / pixels);
    m_nOverAvgR = LONG(overSum[2] / pixels);
    const int64_t bB = backSum[0] / pixels, bG = backSum[1] / pixels, bR = backSum[2] / pixels;
    const int64_t level = (int64_t(m_nOverAvgR) + m_nOverAvgG + m_nOverAvgB) / 3, levelBack = (bR + bG + bB) / 3;
    if (levelBack != 0) {
        // Scaling the background's averages to the overlay's brightness leaves a difference of
        // tint alone. Averages 40, 60, 80 have level 60; against an overlay level of 100 they
        // become 66, 100, 133.
        m_nBackAvgR = LONG(bR * level / levelBack);
        m_nBackAvgG = LONG(bG * level / levelBack);
        m_nBackAvgB = LONG(bB * level / levelBack);
    } else {
        m_nBackAvgR = LONG(bR), m_nBackAvgG = LONG(bG), m_nBackAvgB = LONG(bB);
    }

    try {
        if (m_Params.m_nSmoothing != 0) GaussBlurRgb(w, h, int(stride), m_pMaskBits, SmoothingSize(m_Params.m_nSmoothing));
    } catch (const std::bad_alloc&) {
        m_pMaskBits = nullptr;
        throw new CMyException(2);
    }

    for (int y = 0; y < h; ++y) {
        const BYTE* o = overlay->GetRow(y);
        const BYTE* b = background->GetRow(y);
        BYTE* d = out->GetRow(y);
        const BYTE* wt = m_pMaskBits + y * stride;
        const BYTE* plane = overlay->m_pMask ? overlay->m_pMask + std::ptrdiff_t(y) * overlay->m_nPlaneStride : nullptr;
        for (int x = 0; x < w; ++x, o += 3, b += 3, d += 3, wt += 3) {
            if (plane && plane[x] == 255) {
                d[0] = b[0], d[1] = b[1], d[2] = b[2];
            } else if (wt[0] > wt[1]) {
                // The pixel's brightness relative to the average key sample carries shadows over.
                // With key brightness 120, l = 90 and background 100 the target is 70; at ws = 128
                // over an overlay byte of 60 the result is (70 x 128 + 127 x 60) / 255 = 65.
                const int ws = wt[0], l = (o[0] + o[1] + o[2]) / 3;
                for (int c = 0; c < 3; ++c) d[c] = Clamp255(((b[c] - m_nKeyBrightness + l) * ws + (255 - ws) * o[c]) / 255);
            }
        }
    }
    // Needs the weights, so it must run before the pointer is cleared.
    CorrectBorders(t, background, overlay, out);
    m_pMaskBits = nullptr;
}

void CTransparency::CorrectBorders(int t, CImage*, CImage* overlay, CImage* out)
{
    if (!m_pMaskBits || !overlay || !out) return;
    const int w = out->GetWidth(), h = out->GetHeight();
    const std::ptrdiff_t stride = out->GetStride();
    // Tolerance 5000 gives k = 50, which means no shift; 2000 gives 80, and higher tolerances than
    // 5000 shift the opposite way. The curve may return any int, hence the 64-bit arithmetic and
    // the limits.
    const int64_t k = std::clamp<int64_t>((10000 - int64_t(m_Params.ToleranceAt(t))) * 100 / 10000, 1, 99);
    const int64_t shift[3] = {int64_t(m_nBackAvgB) - m_nOverAvgB, int64_t(m_nBackAvgG) - m_nOverAvgG,
                              int64_t(m_nBackAvgR) - m_nOverAvgR};
    for (int y = 0; y < h; ++y) {
        const BYTE* o = overlay->GetRow(y);
        BYTE* d = out->GetRow(y);
        // The correction applies at full border weight, so a border pixel whose weight the blur
        // lowered is left as it is.
        const BYTE* wt = m_pMaskBits + y * stride;
        const BYTE* plane = overlay->m_pMask ? overlay->m_pMask + std::ptrdiff_t(y) * overlay->m_nPlaneStride : nullptr;
        for (int x = 0; x < w; ++x, o += 3, d += 3, wt += 3) {
            // A pixel the clip marks transparent keeps the background it was given.
            if (wt[1] != 255 || (plane && plane[x] == 255)) continue;
            const int gx = o[1] - std::max(o[2], o[0]);
            for (int c = 0; c < 3; ++c) {
                if (gx <= 0) {
                    d[c] = BYTE(std::clamp<int64_t>(o[c] + shift[c] * (k - 50) / 48, 0, 255));
                } else {
                    // Excess green strengthens the shift: with shift 24 and k = 80, gx = 0 adds 15
                    // and gx = 14 adds 30.
                    const double v = o[c] + double(shift[c]) * double(k - 50) * (1.0 + gx / 14.0) / 48.0;
                    d[c] = BYTE(std::clamp(v, 0.0, 255.0));
                }
            }
        }
    }
}
