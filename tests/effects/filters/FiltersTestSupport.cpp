/*
 * Builds the byte records and small three-byte-per-pixel images that the filter tests compare.
 * RecordBytes appends to one buffer and returns itself, so calls chain in field order, while the
 * pixel helpers address memory rows directly without checking bounds.
 */
#include "FiltersTestSupport.h"

#include <cstring>

#include "platform/framework/File.h"

RecordBytes& RecordBytes::Int(int32_t v)
{
    BYTE b[4];
    std::memcpy(b, &v, 4);
    bytes.insert(bytes.end(), b, b + 4);
    return *this;
}

RecordBytes& RecordBytes::Str(const char* s)
{
    const size_t n = std::strlen(s);
    // The count takes a single byte, so s must be under 256 characters; "abc" becomes 3, 'a', 'b',
    // 'c'.
    bytes.push_back(BYTE(n));
    bytes.insert(bytes.end(), s, s + n);
    return *this;
}

std::unique_ptr<CImage> MakeImage(int w, int h, BYTE b, BYTE g, BYTE r)
{
    auto image = std::make_unique<CImage>(CSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(*image, x, y, b, g, r);
    return image;
}

std::vector<int> PixelAt(const CImage& image, int x, int y)
{
    const BYTE* p = image.GetRow(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

void SetPixel(CImage& image, int x, int y, BYTE b, BYTE g, BYTE r)
{
    BYTE* p = image.GetRow(y) + 3 * x;
    p[0] = b, p[1] = g, p[2] = r;
}

Bytes PixelBytes(const CImage& image)
{
    Bytes out;
    for (int y = 0; y < image.GetHeight(); ++y) out.insert(out.end(), image.GetRow(y), image.GetRow(y) + 3 * image.GetWidth());
    return out;
}
