/*
 * Builds, fills, resamples and frees 24-bit bitmaps. New pixels are first gathered in a Block,
 * which frees itself when something throws, and Adopt then swaps them into the image, so a failed
 * step leaves the old picture in place. Constructors with work to do run it through Construct,
 * which undoes a half-made image. A shared instance count builds the rounding table with the first
 * image and deletes it with the last. Resampling goes through free functions that step source
 * positions in whole numbers, so the image methods just pass sizes and bits.
 */
#include "media/Image.h"

#include "lib/Orvex97/Orvex97.h"
#include "media/FileProgress.h"
#include "media/MyException.h"
#include "media/ReadDIB.h"
#include "media/SmoothRow.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/BitmapResource.h"
#include "res/Strings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CImage, CObject, 3 | VERSIONABLE_SCHEMA)

const BYTE* SmoothTable = nullptr;

namespace {
// Images alive. It is a plain int without a lock, so images must be made and destroyed on one
// thread; the rise from 0 and the fall back to it decide the life of SmoothTable.
int g_nInstances = 0;

constexpr LONG kOutOfMemory = 2;
constexpr LONG kNotRead = 3;
constexpr UINT kIdsLocateFile = 12;

// The reader's bitmap comes from std::malloc, so a unique_ptr holding it must call std::free and
// not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Copies the pixels of a resampler's 24-bit rows when both sizes are equal.
void CopyRows(const BYTE* pSrc, BYTE* pDst, int nWidth, int nHeight)
{
    // The copy takes whole strides, padding included, so source and destination must have the same
    // width and the same 4-byte row padding.
    std::memcpy(pDst, pSrc, size_t(DibStride24(nWidth) * nHeight));
}

// Walks q = k * num / den for k = 0, 1, 2 ... without a division per step.
class CRatioStepper {
public:
    // Whole part and remainder are split once, and Next adds both. For num 5 and den 3 the step is
    // 1 and the remainder 2, so Value gives 0, 1, 3, 5, the same as 5k/3 rounded down. den must be
    // above 0 and num not negative.
    CRatioStepper(int64_t num, int64_t den) : m_step(num / den), m_rem(num % den), m_den(den) {}
    int64_t Value() const { return m_q; }
    void Next()
    {
        m_q += m_step;
        m_r += m_rem;
        // m_r and m_rem are both below m_den, so their sum is below twice m_den and one
        // subtraction is enough.
        if (m_r >= m_den) {
            m_r -= m_den;
            ++m_q;
        }
    }

private:
    int64_t m_step, m_rem, m_den;
    int64_t m_q = 0, m_r = 0;
};

// Positions run in sixteenths of a source pixel: the upper bits pick the left or lower neighbour,
// the low four bits f weigh the other one, and 15 - f weighs the first. Going from 4 columns to 8,
// column 3 lies at 24, which is pixel 1 with weights 7 and 8. Each direction totals 15, both
// together 225, the divisor of SmoothTable. The largest sum, 225 x 255 = 57375, still fits 16
// bits.
void SmoothRows(const BYTE* pSrc, int sw, int sh, BYTE* pDst, int dw, int dh)
{
    // The columns are the same for every row: worked out once per call. A one-pixel-wide
    // source has one pixel as both neighbours: its weights add up on the left one.
    std::vector<uint32_t> left(static_cast<size_t>(dw));
    // Each destination column owns kSmoothColumnLanes weights: three for the left pixel's
    // channels, three for the right pixel's, and the rest stay 0 so that further lanes add
    // nothing.
    std::vector<uint16_t> weights(kSmoothColumnLanes * size_t(dw), 0);
    CRatioStepper xs(int64_t(16) * sw, dw);
    for (int i = 0; i < dw; ++i, xs.Next()) {
        const int64_t xq = xs.Value();
        // The upper limit sw - 2 keeps the right neighbour inside the row. For a one-pixel source
        // that limit is -1, and the outer max brings it back to 0.
        const int64_t x0 = std::max<int64_t>(0, std::min<int64_t>(xq >> 4, sw - 2));
        const uint16_t fx = uint16_t(xq & 15), gx = uint16_t(15 - fx);
        left[size_t(i)] = uint32_t(3 * x0);
        uint16_t* w = weights.data() + kSmoothColumnLanes * size_t(i);
        for (int c = 0; c < 3; ++c) {
            w[c] = sw > 1 ? gx : 15;
            w[c + 3] = sw > 1 ? fx : 0;
        }
    }

    const int64_t ss = DibStride24(sw), ds = DibStride24(dw);
    const size_t rowBytes = size_t(3) * size_t(sw);
    // One mixed row serves every destination row in turn. An entry is at most 15 x 255 = 3825, and
    // the spare zeroed entries lie past the last real channel.
    std::vector<uint16_t> mix(rowBytes + kSmoothColumnLanes, 0);
    CRatioStepper ys(int64_t(16) * sh, dh);
    for (int j = 0; j < dh; ++j, ys.Next()) {
        const int64_t yq = ys.Value();
        const int64_t y0 = std::max<int64_t>(0, std::min<int64_t>(yq >> 4, sh - 2));
        // A source of one row is mixed with itself: the two weights still total 15, so its values
        // keep their scale.
        const int64_t y1 = sh > 1 ? y0 + 1 : y0;
        // The two source rows mixed once for the whole row, then each column from its pair:
        // gx (gy p00 + fy p01) + fx (gy p10 + fy p11).
        SmoothMixRow(pSrc + ss * y0, pSrc + ss * y1, int(yq & 15), mix.data(), rowBytes);
        SmoothColumnsRow(mix.data(), left.data(), weights.data(), dw, pDst + ds * j);
    }
}

// Null pointers and empty images end here too, because an empty image reports a width and height
// of 0. A header with a negative height is also turned away.
bool UsableSides(const BYTE* pSrc, int sw, int sh, const BYTE* pDst, int dw, int dh)
{
    return pSrc && pDst && sw >= 1 && sh >= 1 && dw >= 1 && dh >= 1;
}
}

// Header block and bits of one image size, owned until handed to an image.
struct CImage::Block {
    // Whatever the block still holds is freed on every way out, also after a throw between the two
    // allocations. Copying is deleted because two owners would free the same memory twice.
    BITMAPINFO* info = nullptr;
    BYTE* bits = nullptr;
    LONG stride = 0;
    LONG planeStride = 0;

    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block()
    {
        std::free(info);
        std::free(bits);
    }
};

// Makes a zeroed header block with the header filled for `size` and its bits
// (zeroed when asked). A size whose sides are below 1 or whose bytes do not
// fit the header's 32-bit image size throws `badSizeCode`; no memory, code 2.
void CImage::AllocateBlock(Block& block, CSize size, LONG badSizeCode, bool zeroBits)
{
    // This test comes first because size.cy is the divisor in the next one.
    if (size.cx < 1 || size.cy < 1) throw new CMyException(badSizeCode);
    // The byte count must fit the header's 32-bit image size.
    const int64_t stride = DibStride24(size.cx);
    // Dividing the limit by the height avoids forming a product that is too large. At a width of
    // 40000 the stride is 120000 bytes, so 35791 rows pass and 35792 are refused.
    if (stride > std::numeric_limits<LONG>::max() || stride > int64_t(std::numeric_limits<DWORD>::max()) / size.cy)
        throw new CMyException(badSizeCode);
    const int64_t bytes = stride * size.cy;

    // The zeroed allocation leaves the 256 colour entries after the header at 0.
    block.info = static_cast<BITMAPINFO*>(std::calloc(1, kImageInfoSize));
    if (!block.info) throw new CMyException(kOutOfMemory);
    // Callers that overwrite the rows at once pass false and save the clearing.
    block.bits = static_cast<BYTE*>(zeroBits ? std::calloc(size_t(bytes), 1) : std::malloc(size_t(bytes)));
    if (!block.bits) throw new CMyException(kOutOfMemory);

    block.stride = LONG(stride);
    block.planeStride = LONG(DibStride8(size.cx));
    block.info->bmiHeader = DibHeader24(size.cx, size.cy, DWORD(bytes));
}

// Takes source row j x sh / dh and column i x sw / dw, both rounded down, so the index stays below
// the source size. Widening 3 columns to 5 reads columns 0, 0, 1, 1, 2.
void StretchDibNearest(const BYTE* pSrc, int sw, int sh, BYTE* pDst, int dw, int dh)
{
    if (!UsableSides(pSrc, sw, sh, pDst, dw, dh)) return;
    if (sw == dw && sh == dh) {
        CopyRows(pSrc, pDst, sw, sh);
        return;
    }
    const int64_t ss = DibStride24(sw), ds = DibStride24(dw);
    CRatioStepper ys(sh, dh);
    for (int j = 0; j < dh; ++j, ys.Next()) {
        const BYTE* s = pSrc + ss * ys.Value();
        BYTE* d = pDst + ds * j;
        CRatioStepper xs(sw, dw);
        for (int i = 0; i < dw; ++i, xs.Next(), d += 3) {
            const BYTE* p = s + 3 * xs.Value();
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
        }
    }
}

void StretchDibSmooth(const BYTE* pSrc, int sw, int sh, BYTE* pDst, int dw, int dh)
{
    if (!UsableSides(pSrc, sw, sh, pDst, dw, dh)) return;
    if (sw == dw && sh == dh) {
        CopyRows(pSrc, pDst, sw, sh);
        return;
    }
    SmoothRows(pSrc, sw, sh, pDst, dw, dh);
}

// An existing table is refilled in place with the same values, so pointers to it stay valid. The
// nothrow new lets lack of memory surface as a CMyException.
void CImage::BuildSmoothTable()
{
    BYTE* table = SmoothTable ? const_cast<BYTE*>(SmoothTable) : new (std::nothrow) BYTE[kSmoothTableSize];
    if (!table) throw new CMyException(kOutOfMemory);
    // Adding 112 rounds to the nearest: a sum of 112 gives 0 and 113 gives 1. The largest sum,
    // 57375, gives 255, and from 57488 on the quotient exceeds 255 and is capped.
    for (size_t i = 0; i < kSmoothTableSize; ++i) table[i] = BYTE(std::min<size_t>(255, (i + 112) / 225));
    SmoothTable = table;
}

int CImage::GetInstanceCount() { return g_nInstances; }

void CImage::AddInstance()
{
    if (g_nInstances++ == 0) {
        try {
            BuildSmoothTable();
        } catch (...) {
            // The count has already risen, so it goes back to 0 and the next image tries to build
            // the table again.
            g_nInstances = 0;
            throw;
        }
    }
}

void CImage::RemoveInstance()
{
    // A count of 1 or less means that the last image goes. Deleting a null table is harmless.
    if (g_nInstances <= 1) {
        delete[] SmoothTable;
        SmoothTable = nullptr;
        g_nInstances = 0;
    } else {
        --g_nInstances;
    }
}

// C++ runs no destructor for an object whose constructor body throws, so the clean-up has to
// happen here. It relies on the buffers having been set to null beforehand.
template <class Work>
void CImage::Construct(Work work)
{
    // Stands outside the try: a failure here has already reset the count, and a RemoveInstance on
    // top would undo it twice.
    AddInstance();
    try {
        work();
    } catch (...) {
        FreeBuffers();
        RemoveInstance();
        throw;
    }
}

// Leaves m_pMask and m_pScale alone, as they belong to someone else. The pointers are cleared so
// that a second call frees nothing.
void CImage::FreeBuffers()
{
    std::free(m_pInfo);
    std::free(m_pBits);
    m_pInfo = nullptr;
    m_pBits = nullptr;
}

#define FREL_IMAGE_EMPTY_FIELDS \
    m_pInfo(nullptr), m_pBits(nullptr), m_nStride(0), m_nPlaneStride(0), m_pMask(nullptr), m_pScale(nullptr)

CImage::CImage() : FREL_IMAGE_EMPTY_FIELDS { AddInstance(); }

CImage::CImage(CSize size) : FREL_IMAGE_EMPTY_FIELDS
{
    Construct([&] { Create(size); });
}

CImage::CImage(CString path, BOOL bProgress) : FREL_IMAGE_EMPTY_FIELDS
{
    Construct([&] { ReadPictureFile(std::move(path), bProgress); });
}

CImage::CImage(const CImage& other) : CObject(other), FREL_IMAGE_EMPTY_FIELDS
{
    Construct([&] {
        // Copying an empty image gives an empty image. The copy's two planes stay null in either
        // case.
        if (!other.m_pInfo) return;
        const BITMAPINFOHEADER& h = other.m_pInfo->bmiHeader;
        Block block;
        AllocateBlock(block, CSize(h.biWidth, h.biHeight), kOutOfMemory, false);
        // The whole header comes over, so fields other than the size match the source too.
        std::memcpy(&block.info->bmiHeader, &h, sizeof(BITMAPINFOHEADER));
        std::memcpy(block.bits, other.m_pBits, size_t(int64_t(block.stride) * h.biHeight));
        Adopt(block);
    });
}

CImage::CImage(const CImage& other, CSize size) : CObject(other), FREL_IMAGE_EMPTY_FIELDS
{
    Construct([&] {
        // Create blackens the pixels first; when `other` is empty the resampler writes nothing and
        // the new image stays black.
        Create(size);
        StretchDibSmooth(other.m_pBits, other.GetSafeWidth(), other.GetSafeHeight(), m_pBits, size.cx, size.cy);
    });
}

CImage::CImage(UINT nResourceId) : FREL_IMAGE_EMPTY_FIELDS
{
    Construct([&] { ReadResource(nResourceId); });
}

#undef FREL_IMAGE_EMPTY_FIELDS

CImage::~CImage()
{
    RemoveInstance();
    FreeBuffers();
}

void CImage::Serialize(CArchive&) {}

// Nothing in here can throw, so the change of buffers happens completely. The emptied block frees
// nothing when it goes out of scope.
void CImage::Adopt(Block& block)
{
    FreeBuffers();
    m_pInfo = std::exchange(block.info, nullptr);
    m_pBits = std::exchange(block.bits, nullptr);
    m_nStride = block.stride;
    m_nPlaneStride = block.planeStride;
}

void CImage::Create(CSize size)
{
    Block block;
    // Old and new pixels exist side by side until Adopt, which is the price of keeping the old
    // picture on failure.
    AllocateBlock(block, size, kOutOfMemory, true);
    Adopt(block);
}

void CImage::Clear()
{
    // biSizeImage counts the padded rows, so the clearing covers the whole allocation.
    if (m_pInfo && m_pBits) std::memset(m_pBits, 0, m_pInfo->bmiHeader.biSizeImage);
}

void CImage::DrawFrom(const BITMAPINFOHEADER* pHeader, const BYTE* pBits, BOOL bSmooth)
{
    // The header's bit depth is not looked at: the caller must pass 24-bit rows. Null bits are
    // caught by the resampler.
    if (!pHeader || !m_pInfo) return;
    const LONG sw = pHeader->biWidth, sh = pHeader->biHeight;
    if (bSmooth)
        StretchDibSmooth(pBits, sw, sh, m_pBits, GetWidth(), GetHeight());
    else
        StretchDibNearest(pBits, sw, sh, m_pBits, GetWidth(), GetHeight());
}

void CImage::CopyField(const CImage& other, BOOL bEven)
{
    if (!m_pBits || !other.m_pBits) return;
    // The sizes should match; never step outside either image when they do not.
    const LONG height = std::min(GetHeight(), other.GetHeight());
    const size_t bytes = size_t(std::min(m_nStride, other.m_nStride));
    // Both images are addressed by their own stride, while the shorter stride limits the bytes
    // copied.
    for (LONG y = bEven ? 0 : 1; y < height; y += 2) std::memcpy(GetRow(y), other.GetRow(y), bytes);
}

// Each try makes a new reader and progress display. The loop ends with a picture taken over, or
// with code 3 when the user declines to locate the file or selects none; any other exception
// passes through.
void CImage::ReadPictureFile(CString path, BOOL bProgress)
{
    for (;;) {
        CReadDIB reader;
        std::unique_ptr<CFileProgress> progress;
        if (bProgress) progress = std::make_unique<CFileProgress>(path, TRUE);
        const int ok = Orv_ReadFile(&reader, nullptr, path.c_str(), ORV_TYPE_RGB24, progress.get(), nullptr, 1);
        // The bitmap is taken before `ok` is tested, so one left by a failed read is freed at the
        // end of this turn.
        std::unique_ptr<BITMAPINFOHEADER, FreeDeleter> bitmap(reader.TakeBitmap());
        if (ok && bitmap) {
            TakeReadBitmap(bitmap.release());
            return;
        }
        if (AfxMessageBox(LoadString(kIdsLocateFile), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            throw new CMyException(kNotRead);
        CString name;
        if (!Orv_SelectFileToRead(nullptr, name)) throw new CMyException(kNotRead);
        path = name;
    }
}

void CImage::TakeReadBitmap(BITMAPINFOHEADER* pBitmap)
{
    std::unique_ptr<BITMAPINFOHEADER, FreeDeleter> owned(pBitmap);
    BITMAPINFOHEADER h;
    // The header is copied out because the rows later slide over the place where it stands.
    std::memcpy(&h, pBitmap, sizeof h);
    // The reader promises 24-bit rows right after the header; anything else
    // cannot be taken as this image's pixels.
    if (h.biBitCount != 24 || h.biSize != sizeof(BITMAPINFOHEADER) || h.biWidth < 1 || h.biHeight < 1)
        throw new CMyException(kNotRead);
    const int64_t stride = DibStride24(h.biWidth);
    if (stride > std::numeric_limits<LONG>::max() || stride > int64_t(std::numeric_limits<DWORD>::max()) / h.biHeight)
        throw new CMyException(kNotRead);
    const DWORD bytes = DWORD(stride * h.biHeight);
    // A size of 0 is accepted and filled in below; one smaller than the rows need means that
    // pixels are missing.
    if (h.biSizeImage != 0 && h.biSizeImage < bytes) throw new CMyException(kNotRead);
    h.biSizeImage = bytes;

    Block block;
    // Allocated while `owned` still holds the reader's block, so lack of memory here frees both.
    block.info = static_cast<BITMAPINFO*>(std::calloc(1, kImageInfoSize));
    if (!block.info) throw new CMyException(kOutOfMemory);
    std::memcpy(&block.info->bmiHeader, &h, sizeof h);
    // A picture can be most of the memory there is: its rows move down over the header
    // rather than into a second block.
    BYTE* start = reinterpret_cast<BYTE*>(owned.release());
    // Source and target overlap, hence memmove. The address stays the one that malloc returned, so
    // FreeBuffers can free it as ordinary bits.
    std::memmove(start, start + sizeof h, bytes);
    block.bits = start;
    block.stride = LONG(stride);
    block.planeStride = LONG(DibStride8(h.biWidth));
    Adopt(block);
}

void CImage::ReadResource(UINT nResourceId)
{
    CBitmapResource resource;
    if (!resource.Load(nResourceId)) throw new CMyException(kNotRead);
    Block block;
    // A resource with an unusable size counts as not read, so it reports code 3 instead of the
    // usual 2.
    AllocateBlock(block, CSize(resource.GetWidth(), resource.GetHeight()), kNotRead, false);
    // The 24-bit conversion needs a second picture in memory; without it, nothing is copied.
    if (!resource.CopyTo24(block.bits, block.stride)) throw new CMyException(kOutOfMemory);
    Adopt(block);
}
