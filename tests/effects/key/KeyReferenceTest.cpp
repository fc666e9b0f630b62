// The chroma key's mask and the key's blend against their pixel-by-pixel forms, byte for
// byte, on random pictures, key colours, tolerances, masks, scale planes and sizes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effects/key/Transparency.h"
#include "media/ColorSpace.h"
#include "media/Image.h"
#include "support/EachSimdTarget.h"

namespace {

// Fills whole strides, so the row padding holds random bytes too and cannot be mistaken for zeros.
void FillRandom(CImage& image, std::mt19937& rng)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int i = 0; i < image.GetStride(); ++i) image.GetRow(y)[i] = BYTE(rng());
}

// The blend as first written, from the mask the pass left.
std::vector<BYTE> ReferenceBlend(const CTransparency& key, const CImage& background, const CImage& overlay)
{
    // The overlay sets the size and stride for everything; the background must be at least as
    // large, as its rows are read with the same x and y.
    const int w = overlay.GetWidth(), h = overlay.GetHeight(), stride = overlay.GetStride();
    std::vector<BYTE> out(size_t(stride) * size_t(h));
    for (int y = 0; y < h; ++y) {
        // The mask comes from the key itself, so Apply must have run on these images first. This
        // checks the blend alone and says nothing about whether the mask is right.
        const BYTE* m = key.GetMaskBits() + size_t(y) * size_t(key.GetMaskStride());
        // The scale plane has its own stride, which may be wider than the picture and is not the
        // image's row stride.
        const BYTE* s = overlay.m_pScale ? overlay.m_pScale + size_t(y) * size_t(overlay.m_nPlaneStride) : nullptr;
        for (int x = 0; x < w; ++x) {
            const BYTE* o = overlay.GetRow(y) + 3 * x;
            const BYTE* b = background.GetRow(y) + 3 * x;
            BYTE* d = out.data() + size_t(y) * size_t(stride) + size_t(x) * 3;
            int back[3] = {b[0], b[1], b[2]};
            if (s)
                for (int& c : back) c = c * s[x] / 255;
            // The mask value is the share of the background: 255 shows it alone, 0 shows the
            // overlay alone. Only the background is dimmed by the scale plane, with truncation, so
            // 200 at scale 128 becomes 25600 / 255 = 100.
            const int mv = m[x];
            if (mv == 255) {
                d[0] = BYTE(back[0]), d[1] = BYTE(back[1]), d[2] = BYTE(back[2]);
            } else if (mv == 0) {
                d[0] = o[0], d[1] = o[1], d[2] = o[2];
            } else {
                // One truncating division over the sum, not one for each term: overlay 200,
                // background 100 and mask 64 give (191 * 200 + 64 * 100) / 255 = 174.
                for (int c = 0; c < 3; ++c) d[c] = BYTE(((255 - mv) * o[c] + mv * back[c]) / 255);
            }
        }
    }
    return out;
}

// The chroma key's mask as first written, for the default matte and no mask plane.
std::vector<BYTE> ReferenceChromaMask(const CTranspParameters& params, int t, const CImage& overlay, int maskStride)
{
    // A higher stored tolerance means a narrower match. 8000 leaves 2000 of 10000, so d = 51
    // saturation steps and e = 307 hue steps; 10000 accepts only the key's exact hue and
    // saturation. At 11000 d is -25, and a negative d makes the saturation range empty, so nothing
    // matches.
    const int64_t d = (10000 - int64_t(params.ToleranceAt(t))) * 255 / 10000;
    const int64_t e = std::max<int64_t>(0, (10000 - int64_t(params.ToleranceAt(t))) * 1536 / 10000);
    // Full opacity gives 0 and zero opacity gives 254, never 255, so a faded pixel can still be
    // told from a keyed one.
    const BYTE faded = BYTE((10000 - params.OpacityAt(t)) * 254 / 10000);
    LONG keyHue, keySat, keyValue;
    RgbToHsv1536(GetRValue(params.m_crKey), GetGValue(params.m_crKey), GetBValue(params.m_crKey), keyHue, keySat,
                 keyValue);
    // The hue range is wrapped onto the wheel of 1536 steps. Key hue 100 with e = 307 gives hi =
    // 407 and lo = -207, which becomes 1329; lo is then above hi, and hues from 1329 up or 407
    // down pass.
    int64_t hi = keyHue + e, lo = keyHue - e;
    if (hi >= 1536) hi -= 1536;
    if (lo < 0) lo += 1536;
    std::vector<BYTE> mask(size_t(maskStride) * size_t(overlay.GetHeight()));
    for (int y = 0; y < overlay.GetHeight(); ++y)
        for (int x = 0; x < overlay.GetWidth(); ++x) {
            const BYTE* p = overlay.GetRow(y) + 3 * x;
            LONG hue, sat, value;
            RgbToHsv1536(p[2], p[1], p[0], hue, sat, value);
            // From e = 768 the range reaches half the wheel both ways and covers every hue. This
            // test has to come first, since with a larger e a single wrap may leave lo or hi off
            // the wheel and the comparisons would be wrong.
            const bool huePasses = e >= 768 || (lo <= hi ? (lo <= hue && hue <= hi) : (hue >= lo || hue <= hi));
            const bool match = huePasses && keySat - d <= sat && sat <= keySat + d;
            mask[size_t(y) * size_t(maskStride) + size_t(x)] = match ? 255 : faded;
        }
    return mask;
}

}  // namespace

TEST(KeyReference, ChromaMaskOfRandomPicturesAndKeys)
{
    ForEachSimdTarget([] {
        std::mt19937 rng(9);
        // Counted afresh for each target, so that every one of them must meet enough keyed pixels.
        int keyed = 0;
        for (int round = 0; round < 300; ++round) {
            const int w = round < 150 ? 1 + round % 9 : 1 + int(rng() % 120), h = 1 + int(rng() % 9);
            CImage overlay(CSize(w, h)), background(CSize(w, h)), out(CSize(w, h));
            FillRandom(overlay, rng);
            CTransparency key;
            key.m_Params.m_nKind = kKeyChroma;
            key.m_Params.m_crKey = RGB(rng() % 256, rng() % 256, rng() % 256);
            // Few distinct channel values, so that keyed pixels are common.
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < w * 3; ++i) overlay.GetRow(y)[i] = BYTE((overlay.GetRow(y)[i] & 0xC0) | 0x20);
            // Tolerance and opacity curves, some beyond their usual range.
            key.m_Params.m_Tolerance.RemoveAll();
            // Tolerances run from -2000 to 11999, past both ends of 0..10000, to cover the
            // match-all and match-nothing cases.
            key.m_Params.m_Tolerance.Add(CPoint(0, int(rng() % 14000) - 2000));
            key.m_Params.m_Opacity.RemoveAll();
            key.m_Params.m_Opacity.Add(CPoint(0, int(rng() % 10001)));
            const int t = int(rng() % 10001);
            key.Apply(t, &background, &overlay, &out);
            // Built after Apply because the mask stride is read from the key; the blended output
            // is not checked in this test.
            const std::vector<BYTE> expected = ReferenceChromaMask(key.m_Params, t, overlay, key.GetMaskStride());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t at = size_t(y) * size_t(key.GetMaskStride()) + size_t(x);
                    ASSERT_EQ(key.GetMaskBits()[at], expected[at]) << "round " << round << " at " << x << "," << y;
                    keyed += expected[at] == 255;
                }
        }
        // Guards against a test that passes only because hardly any pixel matched the key.
        EXPECT_GT(keyed, 500);
    });
}

TEST(KeyReference, BlendOfRandomPicturesMasksAndPlanes)
{
    ForEachSimdTarget([] {
        std::mt19937 rng(5);
        int softMasks = 0;
        for (int round = 0; round < 300; ++round) {
            const int w = round < 150 ? 1 + round % 9 : 1 + int(rng() % 120), h = 1 + int(rng() % 9);
            CImage overlay(CSize(w, h)), background(CSize(w, h)), out(CSize(w, h));
            FillRandom(overlay, rng);
            FillRandom(background, rng);
            // Up to five spare bytes a row make the plane's stride differ from the picture's
            // width, so code that mixes up the two reads wrong values.
            const int planeStride = w + int(rng() % 6);
            std::vector<BYTE> mask(size_t(planeStride) * size_t(h)), scale(mask.size());
            for (BYTE& b : mask) b = rng() % 8 == 0 ? BYTE(rng()) : 0;
            for (BYTE& b : scale) b = BYTE(rng());
            overlay.m_nPlaneStride = planeStride;
            // The two planes are switched on independently, so all four combinations can occur.
            if (rng() % 2) overlay.m_pMask = mask.data();
            if (rng() % 2) overlay.m_pScale = scale.data();
            CTransparency key;
            key.m_Params.m_nKind = kKeyChroma;
            key.m_Params.m_crKey = RGB(rng() % 256, rng() % 256, rng() % 256);
            key.m_Params.m_nSmoothing = LONG(rng() % 3);  // softened masks hold every value
            key.Apply(int(rng() % 10001), &background, &overlay, &out);
            const std::vector<BYTE> expected = ReferenceBlend(key, background, overlay);
            // The reference has read the scale plane by now. The vectors own both planes and are
            // destroyed before the overlay, so the pointers are cleared before an ASSERT can leave
            // the callback.
            overlay.m_pMask = overlay.m_pScale = nullptr;
            for (int y = 0; y < h; ++y)
                for (int i = 0; i < w * 3; ++i)
                    ASSERT_EQ(out.GetRow(y)[i], expected[size_t(y) * size_t(out.GetStride()) + size_t(i)])
                        << "round " << round << " " << w << "x" << h << " at byte " << i << " of row " << y;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const BYTE m = key.GetMaskBits()[size_t(y) * size_t(key.GetMaskStride()) + size_t(x)];
                    // Only values strictly between 0 and 255 reach the mixing branch of the blend;
                    // the check after the loop makes sure there were enough of them.
                    softMasks += m != 0 && m != 255;
                }
        }
        EXPECT_GT(softMasks, 1000);
    });
}

// Every pixel the overlay's mask plane marks is outside the key's mask, whatever the key said.
TEST(KeyReference, MaskPlaneMarksTheOutside)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        const int w = round < 100 ? 1 + round % 9 : 1 + int(rng() % 120), h = 1 + int(rng() % 9);
        CImage overlay(CSize(w, h)), background(CSize(w, h)), out(CSize(w, h));
        FillRandom(overlay, rng);
        const int planeStride = w + int(rng() % 6);
        std::vector<BYTE> plane(size_t(planeStride) * size_t(h));
        // About a quarter of the plane is marked, with arbitrary non-zero values, since any value
        // but 0 counts as a mark.
        for (BYTE& b : plane) b = rng() % 4 == 0 ? BYTE(rng()) : 0;
        overlay.m_nPlaneStride = planeStride;
        overlay.m_pMask = plane.data();
        CTransparency key;
        key.m_Params.m_nKind = kKeyChroma;
        // Few distinct colours and a wide tolerance, so that both keyed and faded pixels are common.
        key.m_Params.m_crKey = RGB((rng() & 0xC0) | 0x20, (rng() & 0xC0) | 0x20, (rng() & 0xC0) | 0x20);
        // Each channel keeps its top two bits and becomes 32, 96, 160 or 224, which leaves 64
        // possible colours.
        for (int y = 0; y < h; ++y)
            for (int i = 0; i < w * 3; ++i) overlay.GetRow(y)[i] = BYTE((overlay.GetRow(y)[i] & 0xC0) | 0x20);
        key.m_Params.m_Tolerance.RemoveAll();
        // Tolerances of 2000 to 7999 give a saturation reach of 204 down to 51 steps.
        key.m_Params.m_Tolerance.Add(CPoint(0, 2000 + int(rng() % 6000)));
        key.m_Params.m_Opacity.RemoveAll();
        key.m_Params.m_Opacity.Add(CPoint(0, int(rng() % 10001)));
        const int t = int(rng() % 10001);
        key.Apply(t, &background, &overlay, &out);
        overlay.m_pMask = nullptr;
        std::vector<BYTE> expected = ReferenceChromaMask(key.m_Params, t, overlay, key.GetMaskStride());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t at = size_t(y) * size_t(key.GetMaskStride()) + size_t(x);
                // The plane and the key's mask have different strides, so each needs its own
                // index. A mark overrides both outcomes, turning a faded value into 255 and
                // leaving a keyed one as it is.
                if (plane[size_t(y) * size_t(planeStride) + size_t(x)] != 0) expected[at] = 255;
                ASSERT_EQ(key.GetMaskBits()[at], expected[at]) << "round " << round << " at " << x << "," << y;
            }
    }
}
