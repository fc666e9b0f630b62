#pragma once
// Bitmaps a memory device context draws on: device bitmaps (32-bit, as the
// screen's) and 24-bit DIB sections whose bytes can be copied out as DIB rows.
#include <QImage>
#include <cstddef>

#include "platform/framework/Geometry.h"
#include "platform/win/WinTypes.h"

class CDC;

// The largest side and pixel count of any bitmap: bigger requests fail.
constexpr int kMaxBitmapSide = 32767;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 26;

class CBitmap {
public:
    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // A device bitmap of the given size, black. `dc` is accepted for the call's
    // shape: every device bitmap has the same format. FALSE when the size is
    // empty or too big.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // A 24-bit uncompressed DIB section as the header describes (bottom-up for a
    // positive height, top-down for a negative one), zeroed. FALSE for any other
    // header or a size that is empty or too big.
    BOOL CreateDIBSection(const BITMAPINFOHEADER& header);
    void DeleteObject();

    bool IsNull() const { return m_image.isNull(); }
    bool IsDIBSection() const { return m_bDibSection; }
    CSize GetSize() const { return {m_image.width(), m_image.height()}; }
    // Bytes of the DIB section's pixels in DIB order: DibStride24(width) × height.
    size_t GetDibBitsSize() const;
    // Copies at most `size` bytes of the DIB section's pixels, in DIB row order
    // and stride, into `dst`; returns the bytes copied (0 for a device bitmap).
    size_t CopyDibBits(void* dst, size_t size) const;

    QImage* GetImage() { return m_image.isNull() ? nullptr : &m_image; }
    const QImage* GetImage() const { return m_image.isNull() ? nullptr : &m_image; }

private:
    QImage m_image;
    bool m_bDibSection = false;
    bool m_bTopDown = false;
};
