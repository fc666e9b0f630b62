/*
 * Keeps scaled thumbnails of one size in a deque, newest at the front and evicted from the back.
 * Draw sets the size: a new cache is 0 by 0 and stores nothing until a Draw with a real cell has
 * missed once, after which AddDib or AddBitmap can fill it through Store. The capacity is shared
 * by all caches.
 */
#include "media/FrameBitmapCache.h"

#include <utility>

#include "platform/gdi/Screen.h"

namespace {
// A thumbnail fills a strip cell; one bigger than this is not a thumbnail and not kept.
constexpr int64_t kMaxThumbnailBytes = int64_t(16) << 20;

int g_nCapacity = -1;  // not yet computed

BITMAPINFOHEADER ThumbnailHeader(LONG width, LONG height)
{
    const int64_t size = width > 0 && height > 0 ? DibStride24(width) * height : 0;
    // A biSizeImage of 0 marks a size that cannot be cached; Usable tests it, so Draw and Store
    // both give up.
    return DibHeader24(width, height, size <= kMaxThumbnailBytes ? DWORD(size) : 0);
}
}

int CFrameBitmapCache::GetCapacity()
{
    // The division rounds down before the last factor: a screen 1,920 wide gives 96 × 16 = 1,536
    // entries.
    if (g_nCapacity < 0) g_nCapacity = (GetScreenWidth() * 3 / 60) * 16;
    return g_nCapacity;
}

void CFrameBitmapCache::SetCapacity(int entries) { g_nCapacity = entries < 0 ? 0 : entries; }

CFrameBitmapCache::CFrameBitmapCache() : m_header(ThumbnailHeader(0, 0)) { GetCapacity(); }

CFrameBitmapCache::~CFrameBitmapCache() { Clear(); }

void CFrameBitmapCache::Clear() { m_entries.clear(); }

bool CFrameBitmapCache::Usable() const { return m_header.biSizeImage > 0; }

BOOL CFrameBitmapCache::Draw(CDC* dc, LONG key, const CRect& rect)
{
    if (rect.Width() != m_header.biWidth || rect.Height() != m_header.biHeight) {
        // The old buffers must go when the header changes, since a hit reads them by the header's
        // size.
        Clear();
        m_header = ThumbnailHeader(rect.Width(), rect.Height());
        return FALSE;
    }
    if (!dc || !Usable()) return FALSE;
    // Newest first, so of two entries with one key the later one is drawn. A hit
    // does not move its entry: eviction follows the order of insertion.
    for (const Entry& entry : m_entries) {
        if (entry.key != key) continue;
        dc->SetDIBitsToDevice(rect.TopLeft(), m_header, entry.pixels.data());
        return TRUE;
    }
    return FALSE;
}

template <class Stretch>
void CFrameBitmapCache::Store(LONG key, Stretch&& stretch)
{
    const size_t capacity = size_t(GetCapacity());
    if (!Usable() || capacity == 0) return;
    CBitmap section;
    if (!section.CreateDIBSection(m_header)) return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&section);
    const int mode = dc.SetStretchBltMode(COLORONCOLOR);
    const bool drawn = stretch(dc);
    dc.SetStretchBltMode(mode);
    dc.SelectObject(old);
    if (!drawn) return;

    // A full cache hands its oldest buffer to the new entry.
    std::vector<BYTE> pixels;
    // A loop, because SetCapacity may have lowered the limit: five entries with a capacity of 3
    // lose three, and the new one makes 3 again.
    while (m_entries.size() >= capacity) {
        pixels = std::move(m_entries.back().pixels);
        m_entries.pop_back();
    }
    pixels.resize(m_header.biSizeImage);
    section.CopyDibBits(pixels.data(), pixels.size());
    m_entries.push_front(Entry{key, std::move(pixels)});
}

void CFrameBitmapCache::AddDib(LONG key, const CRect& rect, const BITMAPINFO* info, const void* bits)
{
    if (!info || !bits) return;
    Store(key, [&](CDC& dc) {
        return dc.StretchDIBits(CRect(0, 0, rect.Width(), rect.Height()), info->bmiHeader, bits) != FALSE;
    });
}

void CFrameBitmapCache::AddBitmap(LONG key, const CRect& rect, CBitmap* bitmap)
{
    if (!bitmap || bitmap->IsNull()) return;
    Store(key, [&](CDC& dc) {
        CDC source;
        source.CreateCompatibleDC(&dc);
        CBitmap* old = source.SelectObject(bitmap);
        const CSize size = bitmap->GetSize();
        const bool drawn =
            dc.StretchBlt(CRect(0, 0, rect.Width(), rect.Height()), &source, CRect(CPoint(), size)) != FALSE;
        // The caller's bitmap must leave this context, as GDI lets a bitmap be selected into only
        // one at a time.
        source.SelectObject(old);
        return drawn;
    });
}
