// The mask rules of every kind but "Super Screen".
#include <algorithm>
#include <cstdlib>

#include "effects/key/Transparency.h"
#include "effects/key/KeyChromaRow.h"
#include "media/ColorSpace.h"
#include "media/Image.h"

namespace {

// Half the hue wheel: a band this wide on either side covers every hue.
constexpr int64_t kWholeWheelBand = 768;

// Both ends count, so a band of 0 admits the centre alone and a negative band admits nothing.
bool Within(int64_t value, int64_t centre, int64_t band) { return centre - band <= value && value <= centre + band; }

}  // namespace

// Scaled to 254, not 255, so that for opacities in 0..10000 a faded byte stays distinct from the
// 255 of a matched pixel: opacity 10000 gives 0, 5000 gives 127 and 0 gives 254.
int CTransparency::FadedValue(int t) const { return (10000 - m_Params.OpacityAt(t)) * 254 / 10000; }

bool CTransparency::StartMask(CImage* overlay)
{
    if (!overlay || !overlay->GetBits() || overlay->GetWidth() < 1 || overlay->GetHeight() < 1) return false;
    const int w = overlay->GetWidth(), h = overlay->GetHeight();
    // The matte is drawn before any key rule runs. KeyPixels and KeyAuto leave bytes that are 255
    // by then alone and overwrite the rest.
    PrepareMask(w, h);
    DrawMatte(w, h);
    return true;
}

template <class Match>
void CTransparency::KeyPixels(int t, CImage* overlay, Match matches)
{
    if (!StartMask(overlay)) return;
    const BYTE faded = BYTE(FadedValue(t));
    const int w = overlay->GetWidth(), h = overlay->GetHeight();
    for (int y = 0; y < h; ++y) {
        const BYTE* p = overlay->GetRow(y);
        BYTE* m = m_Mask.data() + std::ptrdiff_t(y) * m_nMaskStride;
        // Pixels lie in memory as blue, green, red, so p[2] is handed over as red.
        for (int x = 0; x < w; ++x, p += 3)
            if (m[x] != 255) m[x] = matches(p[2], p[1], p[0]) ? 255 : faded;
    }
}

// The tolerance as a channel band: 255 at the curve's 0, none at its 10000.
static int64_t ChannelBand(const CTranspParameters& params, int t, int64_t scale)
{
    // A tolerance of 9000 at scale 255 gives 1000 * 255 / 10000 = 25. Well beyond 10000 the band
    // turns negative, and Within then matches nothing.
    return (10000 - int64_t(params.ToleranceAt(t))) * scale / 10000;
}

void CTransparency::KeyNone(int t, CImage* overlay)
{
    KeyPixels(t, overlay, [](int, int, int) { return false; });
}

void CTransparency::KeyRgbDifference(int t, CImage* overlay)
{
    const int64_t d = ChannelBand(m_Params, t, 255);
    const int kr = GetRValue(m_Params.m_crKey), kg = GetGValue(m_Params.m_crKey), kb = GetBValue(m_Params.m_crKey);
    // The three channels are tested separately and must all pass, so the matched colours form a
    // cube around the key, not a sphere.
    KeyPixels(t, overlay, [=](int r, int g, int b) { return Within(r, kr, d) && Within(g, kg, d) && Within(b, kb, d); });
}

void CTransparency::KeyChroma(int t, CImage* overlay)
{
    const int64_t d = ChannelBand(m_Params, t, 255);
    // A band below zero (a tolerance beyond the curve's range) admits the key hue alone.
    const int64_t e = std::max<int64_t>(0, ChannelBand(m_Params, t, 1536));
    LONG keyHue, keySat, keyValue;
    RgbToHsv1536(GetRValue(m_Params.m_crKey), GetGValue(m_Params.m_crKey), GetBValue(m_Params.m_crKey), keyHue, keySat,
                 keyValue);
    const bool anyHue = e >= kWholeWheelBand;
    // Brings both limits back onto the 1536-step wheel. With key hue 1500 and e 153, hi becomes
    // 1653 - 1536 = 117 and lo is 1347; lo above hi means a band that runs across hue 0.
    int64_t hi = keyHue + e, lo = keyHue - e;
    if (hi >= 1536) hi -= 1536;
    if (lo < 0) lo += 1536;
    // The rows below are addressed inside m_Mask, so it must be prepared for this overlay first.
    if (!StartMask(overlay)) return;
    // Saturations lie in 0..256: limits beyond that range admit the same pixels.
    const ChromaBand band{anyHue, int(lo), int(hi), int(std::clamp<int64_t>(keySat - d, -1, 257)),
                          int(std::clamp<int64_t>(keySat + d, -1, 257)), BYTE(FadedValue(t))};
    for (int y = 0; y < overlay->GetHeight(); ++y)
        KeyChromaRow(overlay->GetRow(y), overlay->GetWidth(), band, m_Mask.data() + std::ptrdiff_t(y) * m_nMaskStride);
}

void CTransparency::KeyLuminance(int t, CImage* overlay)
{
    const int64_t d3 = ChannelBand(m_Params, t, 765);
    const int key = GetRValue(m_Params.m_crKey) + GetGValue(m_Params.m_crKey) + GetBValue(m_Params.m_crKey);
    // Brightness is the plain channel sum, 0..765, hence the scale. Tolerance 9000 gives d3 = 76,
    // so a key sum of 300 matches 224 to 376.
    KeyPixels(t, overlay, [=](int r, int g, int b) { return Within(r + g + b, key, d3); });
}

void CTransparency::KeyBlueScreen(int t, CImage* overlay)
{
    const int64_t d = ChannelBand(m_Params, t, 255);
    const int kb = GetBValue(m_Params.m_crKey);
    // Red and green play no part, neither the pixel's nor the key's.
    KeyPixels(t, overlay, [=](int, int, int b) { return Within(b, kb, d); });
}

void CTransparency::KeyGreenScreen(int t, CImage* overlay)
{
    const int64_t d = ChannelBand(m_Params, t, 255);
    const int kg = GetGValue(m_Params.m_crKey);
    KeyPixels(t, overlay, [=](int, int g, int) { return Within(g, kg, d); });
}

void CTransparency::KeyAuto(int, CImage* overlay)
{
    // An overlay without a mask plane keeps the mask as StartMask left it.
    if (!StartMask(overlay) || !overlay->m_pMask) return;
    const int w = overlay->GetWidth(), h = overlay->GetHeight();
    for (int y = 0; y < h; ++y) {
        // The plane's bytes are taken as they are, with its own stride; opacity does not fade
        // them.
        const BYTE* plane = overlay->m_pMask + std::ptrdiff_t(y) * overlay->m_nPlaneStride;
        BYTE* m = m_Mask.data() + std::ptrdiff_t(y) * m_nMaskStride;
        for (int x = 0; x < w; ++x)
            if (m[x] < 255) m[x] = plane[x];
    }
}
