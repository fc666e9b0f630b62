#pragma once
// Image buffers shared by the program, the tool host and its plug-ins (libZuwa.so).
//
// A WA is reference counted through its first 32-bit word, which holders change
// directly: a new buffer holds one reference, its creator's; ReleaseWA drops one and
// frees the buffer at zero. Row r holds the r-th row of the bitmap it came from, in
// memory order, with the bitmap's row length ((bits x width + 31) / 32 x 4 bytes) and
// its pixel layout: kind 1 one bit per pixel (most significant first), kind 2 four
// bits (high nibble first), kinds 4 and 8 one byte, kind 16 three bytes blue, green, red.
#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

#define ZUWA_API __attribute__((visibility("default")))

// Buffer kinds.
constexpr int WA_KIND_BILEVEL = 1;
constexpr int WA_KIND_16COLORS = 2;
constexpr int WA_KIND_256COLORS = 4;
constexpr int WA_KIND_GREY = 8;
constexpr int WA_KIND_RGB = 16;

// The largest width or height a buffer may have; larger ones are refused, not allocated.
constexpr int WA_MAX_SIDE = 32768;
// The most pixel bytes one buffer may take.
constexpr int64_t WA_MAX_BYTES = int64_t(1) << 30;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct WAINFO {
    int32_t kind;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    int32_t rowBytes;
    DWORD resolution; // dots per inch: horizontal in the low 16 bits, vertical in the high 16
};

struct WAPOINT {
    int32_t x;
    int32_t y;
};

// Bits per pixel of a kind, 0 for an unknown kind.
ZUWA_API int WAKindBits(int kind);
// Index of a kind where tool capabilities are asked per kind: 1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3, other -> 4.
ZUWA_API int WAKindIndex(int kind);

// The allocator of every buffer.
class ZUWA_API Zuwa_nd {
public:
    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;
};

class ZUWA_API WA : public Zuwa_nd {
public:
    // A zero-filled buffer with one reference. `planes` (768 bytes: 256 red, 256 green,
    // 256 blue) give the palette of kinds 2 and 4 and are ignored for the others.
    // Throws std::invalid_argument for an unknown kind, a side outside 1..WA_MAX_SIDE or more
    // than WA_MAX_BYTES of pixels,
    // std::bad_alloc when the pixels cannot be allocated.
    WA(int kind, int width, int height, const BYTE* planes);
    // The same, its pixels a copy of `rows` (height rows of the buffer's own row length)
    // in place of zeros; none copies nothing and fills zeros.
    WA(int kind, int width, int height, const BYTE* planes, const BYTE* rows);
    ~WA();
    WA(const WA&) = delete;
    WA& operator=(const WA&) = delete;

    void GetInfo(WAINFO* info) const;
    // Fills up to `count` entries from `first`; returns how many were filled. Kind 1 has
    // black and white, 2 its 16 entries, 4 its 256, 8 the grey ramp, 16 none.
    int GetPaletteEntries(int first, int count, PALETTEENTRY* entries) const;
    // Copies a width x height area pixel for pixel from src at srcPt to dst at dstPt,
    // clipped to both buffers. The kinds must match; `flags` must be 0. FALSE otherwise.
    static BOOL Copy(WA* dst, WAPOINT dstPt, const WA* src, WAPOINT srcPt, int width, int height, int flags);

    // Buffers alive in the process (for leak checks).
    static int LiveCount();

    // All members are plain data so that the count stays the first word.
    int32_t m_nRefs;
    int32_t m_nKind;
    int32_t m_nWidth;
    int32_t m_nHeight;
    DWORD m_dwResolution;
    int32_t m_nRowBytes;
    BYTE* m_pBits;
    PALETTEENTRY m_palette[256];
};

inline void AddRefWA(WA* wa)
{
    if (wa) ++wa->m_nRefs;
}
inline void ReleaseWA(WA* wa)
{
    if (wa && --wa->m_nRefs == 0) delete wa;
}

// Row accessor over a buffer; holds a reference to it while it lives.
class ZUWA_API WAPIX {
public:
    // mode 1 to write rows, 0 to read them.
    WAPIX(WA* buffer, int mode);
    ~WAPIX();
    WAPIX(const WAPIX&) = delete;
    WAPIX& operator=(const WAPIX&) = delete;

    // The bytes of row `row`, valid while the accessor lives; null outside the buffer.
    BYTE* GetAccessToRow(int row);

    static void* operator new(size_t size);
    static void operator delete(void* p) noexcept;
    // For an accessor placed in a caller's own block (sizeof(WAPIX) bytes).
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}

private:
    WA* m_pBuffer;
    int32_t m_nMode;
};
