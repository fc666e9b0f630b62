/*
 * Keeps a bitmap's pixels in a QImage and remembers whether they form a DIB section and which way
 * its rows run. Both create calls first drop the old image, so a failed call leaves the bitmap
 * empty. The row direction does not change the image, which is stored top-down; it matters only
 * when bytes are copied out.
 */
#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace {
// Takes 64-bit values so that width * height cannot overflow before it is compared with the pixel
// limit.
bool UsableSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    DeleteObject();
    if (!UsableSize(width, height)) return FALSE;
    m_image = QImage(width, height, QImage::Format_RGB32);
    if (m_image.isNull()) return FALSE;
    m_image.fill(0xFF000000u);
    return TRUE;
}

BOOL CBitmap::CreateDIBSection(const BITMAPINFOHEADER& header)
{
    DeleteObject();
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 24 || header.biCompression != BI_RGB ||
        header.biPlanes != 1)
        return FALSE;
    // Widened before negating, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    if (!UsableSize(header.biWidth, height)) return FALSE;
    m_image = QImage(header.biWidth, int(height), QImage::Format_BGR888);
    // The copy-out takes whole image rows as DIB rows, so an image whose stride differs is
    // refused.
    if (m_image.isNull() || m_image.bytesPerLine() != DibStride24(header.biWidth)) {
        m_image = QImage();
        return FALSE;
    }
    // Row padding too: the bytes copied out are all defined.
    std::memset(m_image.bits(), 0, size_t(m_image.sizeInBytes()));
    m_bDibSection = true;
    m_bTopDown = header.biHeight < 0;
    return TRUE;
}

void CBitmap::DeleteObject()
{
    m_image = QImage();
    m_bDibSection = false;
    m_bTopDown = false;
}

size_t CBitmap::GetDibBitsSize() const
{
    if (!m_bDibSection) return 0;
    return size_t(DibStride24(m_image.width())) * size_t(m_image.height());
}

size_t CBitmap::CopyDibBits(void* dst, size_t size) const
{
    if (!m_bDibSection || !dst) return 0;
    // A 24-bit QImage row is padded to 4 bytes exactly like a DIB row.
    const size_t stride = size_t(m_image.bytesPerLine());
    const int height = m_image.height();
    BYTE* out = static_cast<BYTE*>(dst);
    size_t copied = 0;
    // QImage rows run top-down; a bottom-up DIB starts with the bottom row.
    for (int r = 0; r < height && copied < size; ++r) {
        const int y = m_bTopDown ? r : height - 1 - r;
        // A small buffer gets a partial last row.
        const size_t n = std::min(stride, size - copied);
        std::memcpy(out + copied, m_image.constScanLine(y), n);
        copied += n;
    }
    return copied;
}
