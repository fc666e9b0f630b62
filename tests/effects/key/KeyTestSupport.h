#pragma once
// Shared helpers of the key tests: records to bytes and back, small frames.
#include <ostream>
#include <vector>

#include "media/Image.h"
#include "support/ArchiveBytes.h"

template <class T>
std::vector<BYTE> RecordOf(T& object)
{
    return ArchiveBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// Loads `object` from `bytes`; the archive's exception, if any, passes on.
template <class T>
void LoadRecord(T& object, const std::vector<BYTE>& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

inline void PutLong(std::vector<BYTE>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(uint32_t(v) >> (8 * i)));
}

// Pixel (x, y) counted from the top of the picture as shown, as (r, g, b).
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline BYTE* PixelAt(const CImage& image, int x, int y)
{
    return image.GetRow(image.GetHeight() - 1 - y) + 3 * x;
}

inline void SetPixel(CImage& image, int x, int y, Rgb c)
{
    BYTE* p = PixelAt(image, x, y);
    p[0] = BYTE(c.b), p[1] = BYTE(c.g), p[2] = BYTE(c.r);
}

inline Rgb GetPixel(const CImage& image, int x, int y)
{
    const BYTE* p = PixelAt(image, x, y);
    return {p[2], p[1], p[0]};
}

inline void Fill(CImage& image, Rgb c)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) SetPixel(image, x, y, c);
}

// A plane for an image's m_pMask / m_pScale, addressed from the top like the pixels.
struct TestPlane {
    int width, height, stride;
    std::vector<BYTE> bytes;
    TestPlane(const CImage& image, BYTE value = 0)
        : width(image.GetWidth()), height(image.GetHeight()), stride(image.m_nPlaneStride),
          bytes(size_t(stride) * size_t(height), value)
    {
    }
    BYTE& At(int x, int y) { return bytes[size_t(height - 1 - y) * size_t(stride) + size_t(x)]; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}
