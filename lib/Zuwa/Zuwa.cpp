/*
 * Allocates, describes and copies pixel buffers whose rows are padded to four bytes, and gives
 * access to single rows. Construction checks kind and size before it allocates, then fills the
 * palette and joins the count of live buffers, which the destructor leaves again. Copy clips the
 * area to both buffers before it touches pixels, and moves pixels only, not palette or resolution.
 * WAPIX keeps its buffer alive by holding a reference.
 */
#include "lib/Zuwa/Zuwa.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

static_assert(offsetof(WA, m_nRefs) == 0, "the reference count is a buffer's first word");

namespace {
// Atomic, so buffers made and freed on different threads do not lose counts.
std::atomic<int> g_liveBuffers{0};

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes.
int64_t RowBytesOf(int bits, int width) { return (int64_t(bits) * width + 31) / 32 * 4; }
}

int WAKindBits(int kind)
{
    switch (kind) {
    case WA_KIND_BILEVEL: return 1;
    case WA_KIND_16COLORS: return 4;
    case WA_KIND_256COLORS:
    case WA_KIND_GREY: return 8;
    case WA_KIND_RGB: return 24;
    default: return 0;
    }
}

int WAKindIndex(int kind)
{
    switch (kind) {
    case WA_KIND_BILEVEL: return 0;
    case WA_KIND_16COLORS: return 1;
    case WA_KIND_256COLORS: return 2;
    case WA_KIND_GREY: return 3;
    default: return 4;
    }
}

void* Zuwa_nd::operator new(size_t size) { return ::operator new(size); }
void Zuwa_nd::operator delete(void* p) noexcept { ::operator delete(p); }

WA::WA(int kind, int width, int height, const BYTE* planes) : WA(kind, width, height, planes, nullptr) {}

WA::WA(int kind, int width, int height, const BYTE* planes, const BYTE* rows)
    : m_nRefs(1), m_nKind(kind), m_nWidth(width), m_nHeight(height), m_dwResolution(0), m_nRowBytes(0),
      m_pBits(nullptr), m_palette{}
{
    const int bits = WAKindBits(kind);
    if (bits == 0) throw std::invalid_argument("unknown image buffer kind");
    if (width < 1 || height < 1 || width > WA_MAX_SIDE || height > WA_MAX_SIDE)
        throw std::invalid_argument("image buffer size out of range");
    const int64_t rowBytes = RowBytesOf(bits, width);
    // The side limits alone do not suffice: 32768 x 32768 at 24 bits needs 3221225472 bytes, past
    // both this limit and a 32-bit int, hence the 64-bit product.
    if (rowBytes * height > WA_MAX_BYTES) throw std::invalid_argument("image buffer too large");
    m_nRowBytes = int32_t(rowBytes);
    const size_t bytes = size_t(m_nRowBytes) * size_t(height);
    // Rows about to be copied in need no zeros first.
    m_pBits = static_cast<BYTE*>(rows ? std::malloc(bytes) : std::calloc(bytes, 1));
    if (!m_pBits) throw std::bad_alloc();
    if (rows) std::memcpy(m_pBits, rows, bytes);

    const int colours = kind == WA_KIND_16COLORS ? 16 : kind == WA_KIND_256COLORS ? 256 : 0;
    // The planes lie 256 bytes apart even for 16 colours, so entry 3 takes bytes 3, 259 and 515.
    // Without planes these kinds keep an all-black palette.
    if (colours && planes) {
        for (int i = 0; i < colours; ++i)
            m_palette[i] = PALETTEENTRY{planes[i], planes[256 + i], planes[512 + i], 0};
    } else if (kind == WA_KIND_BILEVEL) {
        // Entry 0 is already black from the zeroed palette.
        m_palette[1] = PALETTEENTRY{255, 255, 255, 0};
    } else if (kind == WA_KIND_GREY) {
        for (int i = 0; i < 256; ++i) m_palette[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    // Counted last, because a constructor that throws gets no matching destructor call and would
    // leave the count too high.
    ++g_liveBuffers;
}

WA::~WA()
{
    std::free(m_pBits);
    --g_liveBuffers;
}

int WA::LiveCount() { return g_liveBuffers.load(); }

void WA::GetInfo(WAINFO* info) const
{
    if (!info) return;
    info->kind = m_nKind;
    info->width = m_nWidth;
    info->height = m_nHeight;
    info->bitsPerPixel = WAKindBits(m_nKind);
    info->rowBytes = m_nRowBytes;
    info->resolution = m_dwResolution;
}

int WA::GetPaletteEntries(int first, int count, PALETTEENTRY* entries) const
{
    int size = 0;
    switch (m_nKind) {
    case WA_KIND_BILEVEL: size = 2; break;
    case WA_KIND_16COLORS: size = 16; break;
    case WA_KIND_256COLORS:
    case WA_KIND_GREY: size = 256; break;
    default: return 0;
    }
    if (!entries || first < 0 || count <= 0 || first >= size) return 0;
    // Comparing with size - first avoids an overflow of first + count. With 16 entries, first 10
    // and count 20 give 6.
    const int n = count < size - first ? count : size - first;
    std::memcpy(entries, m_palette + first, size_t(n) * sizeof(PALETTEENTRY));
    return n;
}

namespace {
// Handles 1 and 4 bits only. At 1 bit, x = 10 is byte 1 shifted right by 5; at 4 bits, x = 5 is
// the low half of byte 2.
int GetSubBytePixel(const BYTE* row, int bits, int x)
{
    if (bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
}

// Rewrites only the pixel's own bits, so its neighbours in the byte survive. At 1 bit, every
// nonzero v sets the pixel.
void SetSubBytePixel(BYTE* row, int bits, int x, int v)
{
    if (bits == 1) {
        const BYTE m = BYTE(0x80 >> (x & 7));
        row[x >> 3] = v ? BYTE(row[x >> 3] | m) : BYTE(row[x >> 3] & ~m);
    } else if (x & 1) {
        row[x >> 1] = BYTE((row[x >> 1] & 0xF0) | (v & 0x0F));
    } else {
        row[x >> 1] = BYTE((row[x >> 1] & 0x0F) | ((v & 0x0F) << 4));
    }
}

// Shrinks a span [a, a + n) and its partner [b, b + n) to lie within 0..la and 0..lb.
bool ClipSpan(int64_t& a, int64_t& b, int64_t& n, int64_t la, int64_t lb)
{
    // Cutting a negative start moves the partner by the same amount, so pixels stay paired: a =
    // -3, b = 5, n = 10 becomes 0, 8 and 7. n may drop below zero on the way, and the last test
    // catches that.
    if (a < 0) { n += a; b -= a; a = 0; }
    if (b < 0) { n += b; a -= b; b = 0; }
    if (a + n > la) n = la - a;
    if (b + n > lb) n = lb - b;
    return n > 0;
}
}

BOOL WA::Copy(WA* dst, WAPOINT dstPt, const WA* src, WAPOINT srcPt, int width, int height, int flags)
{
    if (!dst || !src || flags != 0 || dst->m_nKind != src->m_nKind || width < 0 || height < 0) return FALSE;
    int64_t dx = dstPt.x, sx = srcPt.x, w = width;
    int64_t dy = dstPt.y, sy = srcPt.y, h = height;
    if (!ClipSpan(dx, sx, w, dst->m_nWidth, src->m_nWidth) || !ClipSpan(dy, sy, h, dst->m_nHeight, src->m_nHeight))
        return TRUE; // nothing overlaps
    const int bits = WAKindBits(src->m_nKind);
    const bool same = dst == src;
    for (int64_t r = 0; r < h; ++r) {
        // Overlapping copies within one buffer walk rows against the direction of the move.
        const int64_t rr = (same && dy > sy) ? h - 1 - r : r;
        BYTE* d = dst->m_pBits + (dy + rr) * dst->m_nRowBytes;
        const BYTE* s = src->m_pBits + (sy + rr) * src->m_nRowBytes;
        if (bits >= 8) {
            const int64_t bpp = bits / 8;
            // memmove, because source and destination may overlap within one row when the move is
            // purely sideways.
            std::memmove(d + dx * bpp, s + sx * bpp, size_t(w * bpp));
        } else if (same && dx > sx) {
            // Moving right within one buffer goes from the last pixel back. Going forwards with a
            // shift of 1 would spread the first pixel over the whole row.
            for (int64_t i = w - 1; i >= 0; --i) SetSubBytePixel(d, bits, int(dx + i), GetSubBytePixel(s, bits, int(sx + i)));
        } else {
            for (int64_t i = 0; i < w; ++i) SetSubBytePixel(d, bits, int(dx + i), GetSubBytePixel(s, bits, int(sx + i)));
        }
    }
    return TRUE;
}

WAPIX::WAPIX(WA* buffer, int mode) : m_pBuffer(buffer), m_nMode(mode) { AddRefWA(m_pBuffer); }

WAPIX::~WAPIX() { ReleaseWA(m_pBuffer); }

// The row pointer leads straight into the buffer's memory, so writes through it take effect at
// once.
BYTE* WAPIX::GetAccessToRow(int row)
{
    if (!m_pBuffer || row < 0 || row >= m_pBuffer->m_nHeight) return nullptr;
    return m_pBuffer->m_pBits + int64_t(row) * m_pBuffer->m_nRowBytes;
}

void* WAPIX::operator new(size_t size) { return ::operator new(size); }
void WAPIX::operator delete(void* p) noexcept { ::operator delete(p); }
