#include "effects/key/Transparency.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "effects/key/KeyTestSupport.h"
#include "media/GaussBlur.h"
#include "media/MyException.h"

namespace {

// A keying pass over one overlay: background and output of the same size.
struct Pass {
    CImage overlay, background, out;
    explicit Pass(int w, int h) : overlay(CSize(w, h)), background(CSize(w, h)), out(CSize(w, h)) {}
    void Run(CTransparency& key, int t = 0) { key.Apply(t, &background, &overlay, &out); }
};

// Mask byte of pixel (x, y) from the top.
int MaskAt(const CTransparency& key, int x, int y)
{
    return key.GetMaskBits()[size_t(key.GetMaskHeight() - 1 - y) * size_t(key.GetMaskStride()) + size_t(x)];
}

std::vector<int> MaskRow(const CTransparency& key, int y = 0)
{
    std::vector<int> row;
    for (int x = 0; x < key.GetMaskWidth(); ++x) row.push_back(MaskAt(key, x, y));
    return row;
}

void SetFlatCurve(CPointList& curve, int y)
{
    curve.RemoveAll();
    curve.Add(CPoint(0, y));
    curve.Add(CPoint(10000, y));
}

struct KindCase {
    const char* what;
    LONG kind;
    COLORREF key;
    int toleranceY;
    std::vector<Rgb> pixels;
    std::vector<int> mask;
};

TEST(TransparencyTest, EachKindsMaskRule)
{
    // Key (255, 19, 0) has hue 20 and saturation 256 on the 1536-step wheel.
    const COLORREF hue20 = RGB(255, 19, 0);
    const KindCase cases[] = {
        // d = 1000 × 255 / 10000 = 25.
        {"rgb", kKeyRgbDifference, RGB(100, 150, 200), 9000,
         {{125, 175, 225}, {75, 125, 175}, {126, 150, 200}, {100, 124, 200}, {100, 150, 226}}, {255, 255, 0, 0, 0}},
        {"rgb exact", kKeyRgbDifference, RGB(100, 150, 200), 10000, {{100, 150, 200}, {100, 150, 201}}, {255, 0}},
        {"rgb widest", kKeyRgbDifference, RGB(0, 0, 0), 0, {{255, 255, 255}, {0, 128, 3}}, {255, 255}},
        {"rgb beyond the curve", kKeyRgbDifference, RGB(0, 0, 0), 10100, {{0, 0, 0}}, {0}},
        {"blue", kKeyBlueScreen, RGB(0, 0, 200), 9000, {{255, 255, 225}, {0, 0, 175}, {0, 0, 226}, {0, 200, 174}},
         {255, 255, 0, 0}},
        {"green", kKeyGreenScreen, RGB(0, 200, 0), 9000, {{255, 225, 255}, {0, 175, 0}, {0, 226, 0}, {200, 174, 0}},
         {255, 255, 0, 0}},
        // d3 = 1000 × 765 / 10000 = 76 around the sum 300.
        {"luminance", kKeyLuminance, RGB(100, 100, 100), 9000, {{126, 125, 125}, {75, 75, 74}, {127, 125, 125}, {75, 74, 74}},
         {255, 255, 0, 0}},
        // Hue band 100 around 20: 1456..1535 and 0..120; saturation within 16.
        {"chroma wraps", kKeyChroma, hue20, 9348,
         {{255, 0, 79}, {255, 0, 80}, {255, 119, 0}, {255, 120, 0}, {255, 19, 0}, {128, 128, 128}},
         {255, 0, 255, 0, 255, 0}},
        // A band of half the wheel or more lets every hue pass (saturation still counts).
        {"chroma every hue", kKeyChroma, hue20, 5000, {{0, 255, 255}, {0, 0, 255}, {40, 40, 40}}, {255, 255, 0}},
        // A stored tolerance past the curve's range: only the key hue, not its complement.
        {"chroma beyond the curve", kKeyChroma, hue20, 10007, {{255, 19, 0}, {255, 0, 79}, {0, 255, 255}}, {255, 0, 0}},
    };
    for (const KindCase& c : cases) {
        CTransparency key;
        key.m_Params.m_nKind = c.kind;
        key.m_Params.m_crKey = c.key;
        SetFlatCurve(key.m_Params.m_Tolerance, c.toleranceY);
        Pass pass(int(c.pixels.size()), 1);
        for (size_t x = 0; x < c.pixels.size(); ++x) SetPixel(pass.overlay, int(x), 0, c.pixels[x]);
        pass.Run(key, 5000);
        EXPECT_EQ(MaskRow(key), c.mask) << c.what;
    }
}

TEST(TransparencyTest, OpacityFadesWhatIsNotKeyed)
{
    struct {
        int opacityY, faded;
    } const cases[] = {{0, 0}, {5000, 127}, {10000, 254}, {-3, 0}, {20000, 254}};
    for (const auto& c : cases) {
        for (LONG kind : {kKeyNone, kKeyBlueScreen}) {
            CTransparency key;
            key.m_Params.m_nKind = kind;
            key.m_Params.m_crKey = RGB(0, 0, 255);
            SetFlatCurve(key.m_Params.m_Opacity, c.opacityY);
            Pass pass(2, 1);
            SetPixel(pass.overlay, 0, 0, {0, 0, 255});
            pass.Run(key);
            EXPECT_EQ(MaskRow(key), (std::vector<int>{kind == kKeyNone ? c.faded : 255, c.faded})) << c.opacityY;
        }
    }

    // Fully faded is not the background: (overlay + 254 × background) / 255.
    CTransparency key;
    SetFlatCurve(key.m_Params.m_Opacity, 10000);
    Pass pass(1, 1);
    SetPixel(pass.overlay, 0, 0, {255, 0, 100});
    SetPixel(pass.background, 0, 0, {0, 255, 200});
    pass.Run(key);
    EXPECT_EQ(GetPixel(pass.out, 0, 0), (Rgb{1, 254, 199}));
}

TEST(TransparencyTest, BlendHonoursTheOverlaysPlanes)
{
    // A new key: the overlay, except where its mask plane shows the background,
    // which its scale plane darkens.
    CTransparency key;
    Pass pass(4, 1);
    const Rgb over{10, 20, 30}, back{200, 100, 50};
    Fill(pass.overlay, over);
    Fill(pass.background, back);
    TestPlane mask(pass.overlay), scale(pass.overlay, 255);
    mask.At(1, 0) = 1, mask.At(2, 0) = 255;
    scale.At(2, 0) = 128, scale.At(3, 0) = 0;
    pass.overlay.m_pMask = mask.bytes.data();
    pass.overlay.m_pScale = scale.bytes.data();
    pass.Run(key);
    pass.overlay.m_pMask = pass.overlay.m_pScale = nullptr;
    EXPECT_EQ(GetPixel(pass.out, 0, 0), over);
    EXPECT_EQ(GetPixel(pass.out, 1, 0), back);
    EXPECT_EQ(GetPixel(pass.out, 2, 0), (Rgb{100, 50, 25}));
    EXPECT_EQ(GetPixel(pass.out, 3, 0), over);

    // "Auto" takes the plane's bytes as the mask, the matte still applies.
    CTransparency autoKey;
    autoKey.m_Params.m_nKind = kKeyAuto;
    SetFlatCurve(autoKey.m_Params.m_Opacity, 10000);  // not used by "Auto"
    Pass autoPass(4, 1);
    TestPlane plane(autoPass.overlay);
    plane.At(0, 0) = 0, plane.At(1, 0) = 40, plane.At(2, 0) = 255, plane.At(3, 0) = 7;
    autoPass.overlay.m_pMask = plane.bytes.data();
    autoPass.Run(autoKey);
    autoPass.overlay.m_pMask = nullptr;
    // A non-zero plane byte then makes the pixel transparent.
    EXPECT_EQ(MaskRow(autoKey), (std::vector<int>{0, 255, 255, 255}));
    autoPass.Run(autoKey);  // without a plane the matte alone decides
    EXPECT_EQ(MaskRow(autoKey), (std::vector<int>{0, 0, 0, 0}));
}

TEST(TransparencyTest, MatteRowsForEveryMaskKind)
{
    // The upper half as shown stays (its outline adds row 4), the lower half is transparent.
    for (LONG kind : {kKeyNone, kKeyRgbDifference, kKeyChroma, kKeyLuminance, kKeyBlueScreen, kKeyGreenScreen, kKeyAuto}) {
        CTransparency key;
        key.m_Params.m_nKind = kind;
        key.m_Params.m_crKey = RGB(255, 255, 255);
        key.m_Params.m_ptCorner[1] = CPoint(0, 5000);
        key.m_Params.m_ptCorner[2] = CPoint(10000, 5000);
        Pass pass(6, 8);
        Fill(pass.overlay, {1, 2, 3});
        pass.Run(key);
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(MaskRow(key, y), std::vector<int>(6, y <= 4 ? 0 : 255)) << "kind " << kind << " row " << y;
    }

    // A slanted matte, corners in their stored order, y from the top.
    CTransparency key;
    key.m_Params.m_ptCorner[0] = CPoint(5000, 0);
    key.m_Params.m_ptCorner[1] = CPoint(0, 10000);
    key.m_Params.m_ptCorner[2] = CPoint(10000, 10000);
    key.m_Params.m_ptCorner[3] = CPoint(5000, 0);
    Pass pass(4, 4);
    pass.Run(key);
    const std::vector<std::vector<int>> rows = {
        {255, 255, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 0}, {0, 0, 0, 0}};
    for (int y = 0; y < 4; ++y) EXPECT_EQ(MaskRow(key, y), rows[size_t(y)]) << "row " << y;

    // Corners from a damaged file: far outside, no overflow; the frame is inside.
    key.m_Params.m_ptCorner[0] = CPoint(INT_MIN, INT_MIN);
    key.m_Params.m_ptCorner[1] = CPoint(INT_MIN, INT_MAX);
    key.m_Params.m_ptCorner[2] = CPoint(INT_MAX, INT_MAX);
    key.m_Params.m_ptCorner[3] = CPoint(INT_MAX, INT_MIN);
    Pass big(40000, 1);
    big.Run(key);
    EXPECT_EQ(MaskAt(key, 0, 0) + MaskAt(key, 39999, 0), 0);
}

TEST(TransparencyTest, SmoothingBlursTheMaskWithItsStepSize)
{
    struct {
        LONG smoothing;
        double size;
    } const steps[] = {{1, 4.0}, {2, 8.0}, {3, 16.0}, {4, 32.0}, {-1, 32.0}};
    for (const auto& s : steps) {
        // A uniform mask stays as it is.
        CTransparency flat;
        flat.m_Params.m_nSmoothing = s.smoothing;
        SetFlatCurve(flat.m_Params.m_Opacity, 5000);
        Pass pass(13, 9);
        pass.Run(flat);
        for (int y = 0; y < 9; ++y) EXPECT_EQ(MaskRow(flat, y), std::vector<int>(13, 127)) << s.smoothing;

        // A matte edge is softened exactly as the plane blur of that size softens it.
        CTransparency edge;
        edge.m_Params.m_ptCorner[1] = CPoint(0, 5000);
        edge.m_Params.m_ptCorner[2] = CPoint(10000, 5000);
        edge.Apply(0, &pass.background, &pass.overlay, &pass.out);
        std::vector<BYTE> expected(edge.GetMaskBits(), edge.GetMaskBits() + edge.GetMaskStride() * 9);
        GaussBlurPlane(13, 9, edge.GetMaskStride(), expected.data(), s.size);
        edge.m_Params.m_nSmoothing = s.smoothing;
        edge.Apply(0, &pass.background, &pass.overlay, &pass.out);
        EXPECT_EQ(std::memcmp(edge.GetMaskBits(), expected.data(), expected.size()), 0) << s.smoothing;
        EXPECT_NE(MaskAt(edge, 0, 4), 0);
    }
}

TEST(TransparencyTest, MaskIsKeptBetweenPassesAndRemadeForANewSize)
{
    CTransparency key;
    Pass a(8, 4), b(5, 3);
    a.Run(key);
    const BYTE* first = key.GetMaskBits();
    a.Run(key);
    EXPECT_EQ(key.GetMaskBits(), first);
    EXPECT_EQ(key.m_pMaskBits, first);
    b.Run(key);
    EXPECT_EQ(key.GetMaskWidth(), 5);
    EXPECT_EQ(key.GetMaskHeight(), 3);
    EXPECT_EQ(key.GetMaskStride(), 8);
}

TEST(TransparencyTest, UnknownKindBlendsTheMaskLeftBefore)
{
    // No earlier pass: nothing is transparent.
    CTransparency key;
    key.m_Params.m_nKind = 99;
    Pass pass(3, 2);
    Fill(pass.overlay, {9, 8, 7});
    Fill(pass.background, {1, 1, 1});
    pass.Run(key);
    EXPECT_EQ(GetPixel(pass.out, 2, 1), (Rgb{9, 8, 7}));

    key.m_Params.m_nKind = kKeyNone;
    SetFlatCurve(key.m_Params.m_Opacity, 10000);
    pass.Run(key);
    key.m_Params.m_nKind = -1;
    SetFlatCurve(key.m_Params.m_Opacity, 0);
    pass.Run(key);
    EXPECT_EQ(MaskRow(key), std::vector<int>(3, 254));
}

TEST(TransparencyTest, MismatchedImagesAreRefused)
{
    CTransparency key;
    CImage overlay(CSize(4, 4)), background(CSize(4, 4)), small(CSize(3, 4)), out(CSize(4, 4));
    Fill(out, {5, 5, 5});
    struct {
        CImage *background, *overlay, *out;
    } const bad[] = {{&small, &overlay, &out}, {&background, &overlay, &small}, {&background, &overlay, &overlay},
                     {&background, &overlay, &background}, {nullptr, &overlay, &out}};
    for (LONG kind : {kKeyNone, kKeySuperScreen}) {
        key.m_Params.m_nKind = kind;
        for (const auto& b : bad) {
            try {
                key.Apply(0, b.background, b.overlay, b.out);
                ADD_FAILURE() << "kind " << kind;
            } catch (CMyException* e) {
                EXPECT_EQ(e->m_nCode, 2);
                e->Delete();
            }
        }
    }
    EXPECT_EQ(GetPixel(out, 3, 3), (Rgb{5, 5, 5}));
}

}  // namespace
