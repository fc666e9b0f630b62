#pragma once
// The keying engine of a picture-producing clip: turns the clip's picture (the
// overlay) into a mask, one byte a pixel (0 the overlay shows, 255 the picture
// beneath shows), softens it on request and blends overlay and background.
// Only the parameters are stored; the mask and the sample tables are working
// state that every pass rebuilds.
#include <vector>

#include "effects/key/TranspParameters.h"
#include "platform/framework/Object.h"
#include "platform/gdi/PlaneRasterizer.h"
#include "platform/win/WinTypes.h"

class CImage;

class CTransparency : public CObject {
    DECLARE_SERIAL(CTransparency)
public:
    CTransparency();
    // Copies take the parameters only; the working state starts afresh.
    CTransparency(const CTransparency& other);
    CTransparency& operator=(const CTransparency& other);
    ~CTransparency() override;

    // The parameters' record, nothing else.
    void Serialize(CArchive& ar) override;

    // One keying pass at clip progress t (0..10000). The three images must have
    // the same size and `out` must be neither of the others; otherwise, or when
    // memory runs out, a CMyException (code 2) ends the pass.
    void Apply(int t, CImage* background, CImage* overlay, CImage* out);

    // Mask builders by kind; "Super Screen" writes `out` itself.
    void KeyNone(int t, CImage* overlay);
    void KeyRgbDifference(int t, CImage* overlay);
    void KeyChroma(int t, CImage* overlay);
    void KeyLuminance(int t, CImage* overlay);
    void KeyBlueScreen(int t, CImage* overlay);
    void KeyGreenScreen(int t, CImage* overlay);
    void KeyAuto(int t, CImage* overlay);
    void KeySuperScreen(int t, CImage* background, CImage* overlay, CImage* out);

    // Makes sure the mask exists with this size (its bytes are kept when it does).
    void PrepareMask(int width, int height);
    // A new mask of this size, zeroed.
    void CreateMask(int width, int height);
    void DeleteMask();
    // Fills the mask from the matte corners: 0 inside the quadrilateral and on
    // its outline, 255 outside.
    void DrawMatte(int width, int height);
    // Every mask byte whose overlay mask-plane byte is non-zero becomes 255.
    void AddOutsideToMask(CImage* overlay);

    // "Super Screen" steps.
    void BuildSampleTables();
    // 0 screen, 1 border, 2 subject.
    int Classify(int r, int g, int b) const;
    void CorrectBorders(int t, CImage* background, CImage* overlay, CImage* out);

    // Hue, saturation and value on 0..255 scales.
    static void RgbToHsv(int r, int g, int b, int& h, int& s, int& v);

    // The working mask, bottom-up, rows of DibStride8(width) bytes; empty when none.
    bool HasMask() const { return !m_Mask.empty(); }
    int GetMaskWidth() const { return m_nMaskWidth; }
    int GetMaskHeight() const { return m_nMaskHeight; }
    int GetMaskStride() const { return m_nMaskStride; }
    const BYTE* GetMaskBits() const { return m_Mask.empty() ? nullptr : m_Mask.data(); }

    CTranspParameters m_Params;
    BYTE* m_pMaskBits;  // the mask; during a "Super Screen" pass its weights
    LONG m_nKeyBrightness;
    LONG m_nOverAvgR, m_nOverAvgG, m_nOverAvgB;
    LONG m_nBackAvgR, m_nBackAvgG, m_nBackAvgB;
    BOOL m_KeyHue[256];
    BOOL m_ContentR[256], m_ContentG[256], m_ContentB[256];
    BOOL m_BorderHue[256];

private:
    // Throws CMyException code 2 unless the three images can take a pass.
    static void CheckImages(const CImage* background, const CImage* overlay, const CImage* out);
    // Mask byte of an opaque but faded pixel at progress t.
    int FadedValue(int t) const;
    // Common start of every kind but "Super Screen": the mask, the matte.
    // False for an overlay without pixels.
    bool StartMask(CImage* overlay);
    // Sets every mask byte below 255 to 255 where `matches`(R, G, B) holds, to
    // the faded value elsewhere.
    template <class Match> void KeyPixels(int t, CImage* overlay, Match matches);
    void Blend(CImage* background, CImage* overlay, CImage* out);

    std::vector<BYTE> m_Mask;
    int m_nMaskWidth = 0, m_nMaskHeight = 0, m_nMaskStride = 0;
    std::vector<BYTE> m_Weights;  // "Super Screen" weights, kept between passes
    CPlaneRasterizer m_Rasterizer;
};

// Blur size of a softening step: 4, 8, 16, and 32 for any other non-zero value.
double SmoothingSize(LONG smoothing);
