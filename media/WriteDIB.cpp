/*
 * Answers an image library's questions about one bitmap in memory from its header and pixels. Each
 * method returns 1 without a header and 0 otherwise, and null result pointers are skipped. The
 * call and picture numbers are ignored.
 */
#include "media/WriteDIB.h"

#include <algorithm>
#include <cstring>

int CWriteDIB::Count(int, int, int* count)
{
    if (!m_pHeader) return 1;
    if (count) *count = 1;
    return 0;
}

int CWriteDIB::Page(int, int, int, int* count)
{
    if (!m_pHeader) return 1;
    if (count) *count = 1;
    return 0;
}

int CWriteDIB::Size(int, int, int* width, int* height)
{
    if (!m_pHeader) return 1;
    if (width) *width = m_pHeader->biWidth;
    if (height) *height = m_pHeader->biHeight;
    return 0;
}

int CWriteDIB::Type(int, int, int* type)
{
    if (!m_pHeader) return 1;
    if (type) *type = m_pHeader->biBitCount == 24 ? ORV_TYPE_RGB24 : ORV_TYPE_INDEX8;
    return 0;
}

int CWriteDIB::Palette(int, int, BYTE* colours)
{
    if (!m_pHeader) return 1;
    if (m_pHeader->biBitCount != 8 || !colours) return 0;
    // The table follows the header as in a BITMAPINFO; a header that says it holds
    // fewer than 256 entries is not read past them.
    const DWORD used = m_pHeader->biClrUsed;
    const int entries = used == 0 ? 256 : int(std::min<DWORD>(used, 256));
    const BYTE* table = reinterpret_cast<const BYTE*>(m_pHeader) + sizeof(BITMAPINFOHEADER);
    // The fourth byte of each output entry is left as it was.
    for (int i = 0; i < entries; ++i) {
        RGBQUAD q;
        std::memcpy(&q, table + 4 * i, sizeof q);
        colours[4 * i + 0] = q.rgbRed;
        colours[4 * i + 1] = q.rgbGreen;
        colours[4 * i + 2] = q.rgbBlue;
    }
    return 0;
}

int CWriteDIB::Resolution(int, int, int* xDpi, int* yDpi)
{
    if (!m_pHeader) return 1;
    // Dots per metre to dots per inch, rounded: 2835 * 254 + 5000 is 725090, which gives 72.
    auto dpi = [](LONG perMetre) { return int((int64_t(perMetre) * 254 + 5000) / 10000); };
    if (xDpi) *xDpi = dpi(m_pHeader->biXPelsPerMeter);
    if (yDpi) *yDpi = dpi(m_pHeader->biYPelsPerMeter);
    return 0;
}

int CWriteDIB::Row(int, int, int index, BYTE* data)
{
    if (!m_pHeader) return 1;
    const WORD bits = m_pHeader->biBitCount;
    if ((bits != 24 && bits != 8) || !m_pBits || !data) return 0;
    const LONG width = m_pHeader->biWidth;
    // A row outside the picture leaves the data untouched and still returns 0.
    if (width <= 0 || index < 0 || index >= m_pHeader->biHeight) return 0;
    const int64_t stride = bits == 24 ? DibStride24(width) : DibStride8(width);
    const int64_t bytes = bits == 24 ? int64_t(width) * 3 : width;
    // Copies the pixels without the row's padding. Rows count in memory order, so row 0 is the
    // bottom one of a bottom-up bitmap.
    std::memcpy(data, m_pBits + stride * index, size_t(bytes));
    return 0;
}
