#pragma once
// The thumbnails a clip draws on its strips, kept as raw 24-bit DIB rows so that
// drawing one is a single copy. All thumbnails of one cache have the size of the
// cell they are drawn into; asking for another size empties the cache.
#include <deque>
#include <vector>

#include "platform/framework/Geometry.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/win/WinTypes.h"

class CFrameBitmapCache {
public:
    CFrameBitmapCache();
    ~CFrameBitmapCache();
    CFrameBitmapCache(const CFrameBitmapCache&) = delete;
    CFrameBitmapCache& operator=(const CFrameBitmapCache&) = delete;

    // Draws the thumbnail of `key` at the rectangle's top left corner; TRUE when it
    // was cached. A rectangle of another size empties the cache, adopts the size
    // and answers FALSE.
    BOOL Draw(CDC* dc, LONG key, const CRect& rect);
    // Stores the whole 24-bit DIB scaled to the rectangle's size (nearest pixel) as
    // the thumbnail of `key`. When the cache is full the oldest entry goes.
    void AddDib(LONG key, const CRect& rect, const BITMAPINFO* info, const void* bits);
    // The same from a bitmap.
    void AddBitmap(LONG key, const CRect& rect, CBitmap* bitmap);
    void Clear();

    CSize GetSize() const { return {m_header.biWidth, m_header.biHeight}; }
    int GetCount() const { return int(m_entries.size()); }

    // Entries a cache holds: (screen width × 3 / 60) × 16, fixed when the first cache
    // is made unless set before.
    static int GetCapacity();
    static void SetCapacity(int entries);

private:
    struct Entry {
        LONG key;
        std::vector<BYTE> pixels;
    };

    // Scales into a DIB section of the cached size through `stretch` and keeps the
    // bytes under `key`.
    template <class Stretch>
    void Store(LONG key, Stretch&& stretch);
    bool Usable() const;

    BITMAPINFOHEADER m_header{};
    std::deque<Entry> m_entries;  // newest first
};
