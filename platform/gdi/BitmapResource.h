#pragma once
// The program's bitmap resources: Qt resources ":/bitmaps/<id>.bmp", served as
// 24-bit bottom-up rows of blue, green, red bytes at the bitmap's own size.
#include "platform/win/WinTypes.h"

#include <memory>

class QImage;

class CBitmapResource {
public:
    CBitmapResource();
    ~CBitmapResource();
    CBitmapResource(const CBitmapResource&) = delete;
    CBitmapResource& operator=(const CBitmapResource&) = delete;

    // False when the resource is missing or is not a picture.
    bool Load(UINT nId);
    LONG GetWidth() const;
    LONG GetHeight() const;
    // Writes the loaded bitmap as GetHeight() rows of `nStride` bytes, bottom
    // line first. False (nothing written) when the 24-bit copy cannot be made.
    bool CopyTo24(BYTE* pBits, LONG nStride) const;

private:
    std::unique_ptr<QImage> m_image;
};
