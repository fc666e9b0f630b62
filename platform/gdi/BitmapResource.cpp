/*
 * Loads a numbered picture from the Qt resources and hands it out as 24-bit bottom-up rows. Until
 * a load succeeds the size is zero and copying fails; a failed load keeps the earlier picture.
 */
#include "platform/gdi/BitmapResource.h"

#include <QImage>
#include <QString>

#include <cstring>

// Defined here, where QImage is complete: the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
CBitmapResource::CBitmapResource() = default;
CBitmapResource::~CBitmapResource() = default;

bool CBitmapResource::Load(UINT nId)
{
    auto image = std::make_unique<QImage>(QStringLiteral(":/bitmaps/%1.bmp").arg(nId));
    if (image->isNull()) return false;
    m_image = std::move(image);
    return true;
}

LONG CBitmapResource::GetWidth() const { return m_image ? m_image->width() : 0; }
LONG CBitmapResource::GetHeight() const { return m_image ? m_image->height() : 0; }

bool CBitmapResource::CopyTo24(BYTE* pBits, LONG nStride) const
{
    if (!m_image || !pBits) return false;
    const int width = m_image->width(), height = m_image->height();
    // Keeps the padding length in the memset below from going negative.
    if (int64_t(nStride) < 3 * int64_t(width)) return false;
    const QImage rgb = m_image->convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return false;
    for (int y = 0; y < height; ++y) {
        // Qt rows run top-down; the bitmap's memory row 0 is the bottom line.
        const uchar* s = rgb.constScanLine(height - 1 - y);
        BYTE* d = pBits + ptrdiff_t(nStride) * y;
        for (int x = 0; x < width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
        std::memset(d, 0, size_t(nStride - 3 * int64_t(width)));
    }
    return true;
}
