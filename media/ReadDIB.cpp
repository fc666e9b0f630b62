/*
 * Turns the image library's callbacks into one malloc block. Size and type may arrive in either
 * order: whichever completes the pair makes the block, Row then fills it, and TakeBitmap passes it
 * to the caller. The callbacks return 0 even when no block could be made, so a failure shows only
 * as a missing bitmap.
 */
#include "media/ReadDIB.h"

#include <cstdlib>
#include <cstring>

CReadDIB::~CReadDIB() { FreeBitmap(); }

int CReadDIB::Begin(int, int, int) { return 0; }

int CReadDIB::Page(int, int, int, int) { return 0; }

int CReadDIB::Size(int, int, int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    if (m_nType != -1) MakeBitmap();
    return 0;
}

int CReadDIB::Type(int, int, int type)
{
    m_nType = type;
    if (m_nWidth != 0 && m_nHeight != 0) MakeBitmap();
    return 0;
}

int CReadDIB::Palette(int, int, const BYTE*, int) { return 0; }

int CReadDIB::Resolution(int, int, int, int) { return 0; }

int CReadDIB::Row(int, int, int index, const BYTE* data)
{
    if (!m_pBits || !data || index < 0 || index >= m_nHeight) return 0;
    // Copies the padded row length, so data must be readable that far and not just for width x 3
    // bytes.
    std::memcpy(m_pBits + int64_t(index) * m_nRowLength, data, size_t(m_nRowLength));
    return 0;
}

BITMAPINFOHEADER* CReadDIB::TakeBitmap()
{
    BITMAPINFOHEADER* block = m_pBitmap;
    // Clearing both pointers keeps the destructor from freeing the caller's block and makes Row
    // ignore later rows.
    m_pBitmap = nullptr;
    m_pBits = nullptr;
    return block;
}

void CReadDIB::MakeBitmap()
{
    // A second size or type replaces the block rather than leaking it.
    FreeBitmap();
    if (m_nType != ORV_TYPE_RGB24) return;
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nWidth > ORV_MAX_SIDE || m_nHeight > ORV_MAX_SIDE ||
        int64_t(m_nWidth) * m_nHeight > ORV_MAX_PIXELS)
        return;
    // Rows are padded to 4 bytes: width 5 gives (120 + 31) / 32 * 4 = 16.
    const int64_t rowLength = (int64_t(m_nWidth) * 24 + 31) / 32 * 4;
    const int64_t imageSize = rowLength * m_nHeight;
    void* block = std::malloc(size_t(sizeof(BITMAPINFOHEADER) + imageSize));
    if (!block) return;

    const BITMAPINFOHEADER header = DibHeader24(m_nWidth, m_nHeight, DWORD(imageSize));
    std::memcpy(block, &header, sizeof header);

    m_nRowLength = int(rowLength);
    m_pBitmap = static_cast<BITMAPINFOHEADER*>(block);
    m_pBits = static_cast<BYTE*>(block) + sizeof(BITMAPINFOHEADER);
    // Rows the library never delivers stay black rather than uninitialised.
    std::memset(m_pBits, 0, size_t(imageSize));
}

void CReadDIB::FreeBitmap()
{
    std::free(m_pBitmap);
    m_pBitmap = nullptr;
    m_pBits = nullptr;
}
