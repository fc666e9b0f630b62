#pragma once
// The one frame type of the program: an uncompressed 24-bit bottom-up bitmap
// with its header, handed as it is to anything that takes a header and bits.
// Two optional 8-bit planes ride along; the clip that attaches them owns them.
#include "platform/framework/Geometry.h"
#include "platform/framework/Object.h"
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

#include <cstddef>

// Size of the header block: the 40-byte header and room for 256 colour entries.
constexpr size_t kImageInfoSize = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
static_assert(kImageInfoSize == 1064);

// Entry i is min(255, (i + 112) / 225): a weighted sum of the bilinear
// resampler divided by its weight total 225, rounded and saturated.
// Exists exactly while at least one CImage does; user-interface thread only.
constexpr size_t kSmoothTableSize = 260100;
extern const BYTE* SmoothTable;

// The table's entry for every sum the resampler forms (0 to 225 x 255) by a multiply and a
// shift, exact over that range (and 16 bits wide, so that it vectorises): no memory read.
constexpr uint32_t kSmoothRoundFactor = 37283, kSmoothRoundShift = 23;
inline BYTE SmoothRound(uint32_t sum)
{
    return BYTE(((sum + 112) * kSmoothRoundFactor) >> kSmoothRoundShift);
}

// Both resamplers take 24-bit rows padded to 4 bytes and match rows in memory
// order. They write nothing when a side of the source or destination is below 1.
void StretchDibNearest(const BYTE* pSrc, int nSrcWidth, int nSrcHeight, BYTE* pDst, int nDstWidth,
                       int nDstHeight);
// Bilinear in sixteenths of a pixel, rounding as SmoothTable does.
void StretchDibSmooth(const BYTE* pSrc, int nSrcWidth, int nSrcHeight, BYTE* pDst, int nDstWidth,
                      int nDstHeight);

class CImage : public CObject {
    DECLARE_SERIAL(CImage)
public:
    // Every constructor fails with a CMyException: code 2 when out of memory
    // or the size is unusable, code 3 when a picture or resource is not read.
    CImage();
    explicit CImage(CSize size);
    // The path is taken by value: the caller does not learn which file the
    // user finally located.
    CImage(CString path, BOOL bProgress);
    CImage(const CImage& other);
    // A copy of `other` resampled (bilinear) to `size`.
    CImage(const CImage& other, CSize size);
    explicit CImage(UINT nResourceId);
    ~CImage() override;
    CImage& operator=(const CImage&) = delete;

    // Images are never stored: nothing is written or read.
    void Serialize(CArchive& ar) override;

    // New size, black pixels; the planes stay as they are. On failure the
    // image keeps its old header and bits.
    void Create(CSize size);
    void Clear();
    // Resamples a 24-bit bottom-up bitmap to this image's size.
    void DrawFrom(const BITMAPINFOHEADER* pHeader, const BYTE* pBits, BOOL bSmooth);
    // Copies every second memory row of `other` (same size): rows 0, 2, 4 ...
    // when bEven is non-zero, rows 1, 3, 5 ... otherwise.
    void CopyField(const CImage& other, BOOL bEven);

    BYTE* GetBits() const { return m_pBits; }
    BITMAPINFO* GetInfo() const { return m_pInfo; }
    LONG GetStride() const { return m_nStride; }
    LONG GetWidth() const { return GetSafeWidth(); }
    LONG GetHeight() const { return GetSafeHeight(); }
    LONG GetSafeWidth() const { return m_pInfo ? m_pInfo->bmiHeader.biWidth : 0; }
    LONG GetSafeHeight() const { return m_pInfo ? m_pInfo->bmiHeader.biHeight : 0; }
    // Memory row y; row 0 is the bottom line of the picture.
    BYTE* GetRow(int y) const { return m_pBits + ptrdiff_t(m_nStride) * y; }

    static void BuildSmoothTable();
    // Number of images alive.
    static int GetInstanceCount();

    BITMAPINFO* m_pInfo;
    BYTE* m_pBits;
    LONG m_nStride;
    LONG m_nPlaneStride;
    BYTE* m_pMask;   // non-zero: transparent, the picture beneath shows
    BYTE* m_pScale;  // the background under the pixel is multiplied by value/255

private:
    struct Block;
    static void AllocateBlock(Block& block, CSize size, LONG nBadSizeCode, bool bZero);
    static void AddInstance();
    static void RemoveInstance();
    // Runs a constructor's work; when it throws, the half-made image gives
    // back its buffers and its place in the instance count.
    template <class Work> void Construct(Work work);
    void FreeBuffers();
    // Takes over a block's header and bits, freeing the ones held before.
    void Adopt(Block& block);
    // Takes over the reader's block (header then rows, from std::malloc): its rows move
    // to the block's start and become this image's bits, with no second copy.
    void TakeReadBitmap(BITMAPINFOHEADER* pBitmap);
    void ReadPictureFile(CString path, BOOL bProgress);
    void ReadResource(UINT nResourceId);
};
