/*
 * Runs a keying pass from the checked images to the blended output. Apply picks the mask builder
 * for the key kind, adds the overlay's own mask plane, softens the result if asked and hands it to
 * Blend, which goes row by row through BlendKeyRow. The mask lives in m_Mask, with its size and
 * stride beside it and m_pMaskBits pointing into it, so CreateMask and DeleteMask change them
 * together. "Super Screen" leaves this path early because it writes the output itself.
 */
#include "effects/key/Transparency.h"

#include "effects/key/KeyBlendRow.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "media/GaussBlur.h"
#include "media/Image.h"
#include "media/MyException.h"
#include "platform/framework/Archive.h"

IMPLEMENT_SERIAL(CTransparency, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

constexpr LONG kNoMemory = 2;  // CMyException: out of memory or an unusable image

// Compares exactly and in corner order, so the same rectangle listed from another corner takes the
// polygon path in DrawMatte.
bool IsDefaultMatte(const CPoint (&c)[4])
{
    return c[0] == CPoint(0, 0) && c[1] == CPoint(0, 10000) && c[2] == CPoint(10000, 10000) &&
           c[3] == CPoint(10000, 0);
}

// A relative corner coordinate as a pixel coordinate, within what a point holds.
int32_t ToPixel(int32_t relative, int size)
{
    // Multiplies in 64 bits and truncates towards zero: 3333 of 720 pixels is 239.
    const int64_t v = int64_t(relative) * size / 10000;
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The stride counts too, because Blend walks all three images with the overlay's.
bool SameFrame(const CImage* a, const CImage* b)
{
    return a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight() && a->GetStride() == b->GetStride();
}

}  // namespace

void CTransparency::CheckImages(const CImage* background, const CImage* overlay, const CImage* out)
{
    // Background and overlay may be the same image, but the output must differ from both, as they
    // are still read while it is written.
    if (!background || !overlay || !out || out == background || out == overlay) throw new CMyException(kNoMemory);
    if (!overlay->GetBits() || !background->GetBits() || !out->GetBits()) throw new CMyException(kNoMemory);
    if (overlay->GetWidth() < 1 || overlay->GetHeight() < 1) throw new CMyException(kNoMemory);
    if (!SameFrame(overlay, background) || !SameFrame(overlay, out)) throw new CMyException(kNoMemory);
    // Row loops read a plane byte for each pixel of the width. The mask and scale planes share
    // this stride, and it is ignored when neither exists.
    if ((overlay->m_pMask || overlay->m_pScale) && overlay->m_nPlaneStride < overlay->GetWidth())
        throw new CMyException(kNoMemory);
}

// Zero would also land in the default case and blur by 32, so callers test for no smoothing first.
double SmoothingSize(LONG smoothing)
{
    switch (smoothing) {
    case 1: return 4.0;
    case 2: return 8.0;
    case 3: return 16.0;
    default: return 32.0;
    }
}

CTransparency::CTransparency()
    : m_pMaskBits(nullptr), m_nKeyBrightness(0), m_nOverAvgR(0), m_nOverAvgG(0), m_nOverAvgB(0), m_nBackAvgR(0),
      m_nBackAvgG(0), m_nBackAvgB(0), m_KeyHue{}, m_ContentR{}, m_ContentG{}, m_ContentB{}, m_BorderHue{}
{
}

CTransparency::CTransparency(const CTransparency& other) : CTransparency() { m_Params = other.m_Params; }

// This object's own mask stays as it was, unlike in a copy-constructed object, which starts
// without one.
CTransparency& CTransparency::operator=(const CTransparency& other)
{
    m_Params = other.m_Params;
    return *this;
}

CTransparency::~CTransparency() = default;

void CTransparency::Serialize(CArchive& ar) { m_Params.Serialize(ar); }

// A builder chosen here must leave a mask of the overlay's size, since Blend reads m_Mask without
// checking it.
void CTransparency::Apply(int t, CImage* background, CImage* overlay, CImage* out)
{
    CheckImages(background, overlay, out);
    const int w = overlay->GetWidth(), h = overlay->GetHeight();
    try {
        switch (m_Params.m_nKind) {
        case kKeyNone: KeyNone(t, overlay); break;
        case kKeyRgbDifference: KeyRgbDifference(t, overlay); break;
        case kKeyChroma: KeyChroma(t, overlay); break;
        case kKeyLuminance: KeyLuminance(t, overlay); break;
        case kKeyBlueScreen: KeyBlueScreen(t, overlay); break;
        case kKeyGreenScreen: KeyGreenScreen(t, overlay); break;
        case kKeyAuto: KeyAuto(t, overlay); break;
        // Returns at once: this kind has deleted m_Mask, and the blur and Blend below would need
        // it.
        case kKeySuperScreen: KeySuperScreen(t, background, overlay, out); return;
        default:
            // No rule of its own: the mask of the last pass, or an opaque one
            // when there is none of this size.
            if (!HasMask() || m_nMaskWidth != w || m_nMaskHeight != h) CreateMask(w, h);
            break;
        }
        // Goes before the blur, so that the edges of the area added here are softened with the
        // rest.
        AddOutsideToMask(overlay);
        if (m_Params.m_nSmoothing != 0)
            GaussBlurPlane(w, h, m_nMaskStride, m_Mask.data(), SmoothingSize(m_Params.m_nSmoothing));
    } catch (const std::bad_alloc&) {
        throw new CMyException(kNoMemory);
    }
    Blend(background, overlay, out);
}

void CTransparency::PrepareMask(int width, int height)
{
    if (HasMask() && m_nMaskWidth == width && m_nMaskHeight == height) return;
    CreateMask(width, height);
}

void CTransparency::CreateMask(int width, int height)
{
    // Releases the old mask before allocating the new one, so both never take memory together. If
    // the allocation fails, the object is left with no mask and sizes of zero.
    DeleteMask();
    if (width < 1 || height < 1) throw new CMyException(kNoMemory);
    const int64_t stride = DibStride8(width);
    try {
        m_Mask.assign(size_t(stride) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        throw new CMyException(kNoMemory);
    }
    m_nMaskWidth = width;
    m_nMaskHeight = height;
    m_nMaskStride = int(stride);
    m_pMaskBits = m_Mask.data();
}

void CTransparency::DeleteMask()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<BYTE>().swap(m_Mask);
    m_nMaskWidth = m_nMaskHeight = m_nMaskStride = 0;
    m_pMaskBits = nullptr;
}

// Overwrites the whole mask, so it belongs before the pixel tests that add 255s. Without a mask of
// exactly this size it does nothing.
void CTransparency::DrawMatte(int width, int height)
{
    if (!HasMask() || width != m_nMaskWidth || height != m_nMaskHeight) return;
    if (IsDefaultMatte(m_Params.m_ptCorner)) {
        std::memset(m_Mask.data(), 0, m_Mask.size());
        return;
    }
    // Everything starts as outside, then the polygon clears the inside. Corner (2500, 2500) in a
    // 400 x 200 mask becomes pixel (100, 50).
    std::memset(m_Mask.data(), 255, m_Mask.size());
    CPoint corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = CPoint(ToPixel(m_Params.m_ptCorner[k].x, width), ToPixel(m_Params.m_ptCorner[k].y, height));
    const CPlane8 plane{m_Mask.data(), width, height, m_nMaskStride, true};
    m_Rasterizer.Polygon(plane, corners, 4, 0, 0);
}

void CTransparency::AddOutsideToMask(CImage* overlay)
{
    if (!overlay || !overlay->m_pMask || !HasMask()) return;
    // Limits the loop to the area both have, in case the mask and the overlay differ in size.
    const int w = std::min<int>(m_nMaskWidth, overlay->GetWidth());
    const int h = std::min<int>(m_nMaskHeight, overlay->GetHeight());
    for (int y = 0; y < h; ++y) {
        const BYTE* plane = overlay->m_pMask + std::ptrdiff_t(y) * overlay->m_nPlaneStride;
        BYTE* mask = m_Mask.data() + std::ptrdiff_t(y) * m_nMaskStride;
        // Written for every byte, so that the loop runs a vector at a time.
        for (int x = 0; x < w; ++x) mask[x] |= BYTE(plane[x] ? 255 : 0);
    }
}

void CTransparency::Blend(CImage* background, CImage* overlay, CImage* out)
{
    const int w = overlay->GetWidth(), h = overlay->GetHeight();
    const std::ptrdiff_t stride = overlay->GetStride();
    for (int y = 0; y < h; ++y) {
        const BYTE* o = overlay->GetBits() + y * stride;
        const BYTE* b = background->GetBits() + y * stride;
        BYTE* d = out->GetBits() + y * stride;
        // The mask has one byte a pixel and so its own stride, apart from the images' and the
        // planes'.
        const BYTE* m = m_Mask.data() + std::ptrdiff_t(y) * m_nMaskStride;
        const BYTE* s = overlay->m_pScale ? overlay->m_pScale + std::ptrdiff_t(y) * overlay->m_nPlaneStride : nullptr;
        BlendKeyRow(o, b, m, s, d, w);
    }
}
