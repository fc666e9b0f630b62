#pragma once
// Fixed-size integer names and the bitmap records used across the program.
// Every record is laid out exactly as stored in files: no padding, little-endian.
#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using COLORREF = uint32_t;
using HRESULT = int32_t;
using LPARAM = intptr_t;
using WPARAM = uintptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }

constexpr DWORD BI_RGB = 0;

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(BITMAPINFO) == 44);

// The header of a 24-bit bottom-up bitmap of that size, with its image size.
constexpr BITMAPINFOHEADER DibHeader24(LONG width, LONG height, DWORD imageSize)
{
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biSizeImage = imageSize;
    return h;
}

// Bytes of one 24-bit row padded to 4 bytes, and of one 8-bit plane row.
constexpr int64_t DibStride24(int64_t width) { return (3 * width + 3) & ~int64_t(3); }
constexpr int64_t DibStride8(int64_t width) { return (width + 3) & ~int64_t(3); }

// Longest path the program's fixed path buffers hold, terminating NUL included.
constexpr int MAX_PATH = 260;

struct POINT {
    LONG x;
    LONG y;
};
static_assert(sizeof(POINT) == 8);
