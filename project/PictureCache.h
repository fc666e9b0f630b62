#pragma once
// Decoded pictures of the picture clips, so that a clip shown frame after frame does
// not decode its file again for every frame. A picture is kept while its file's path,
// size and modification time stay the same; the least recently used pictures go
// first once the cache holds more than its limit. User-interface thread only.
#include <list>
#include <memory>

#include "platform/framework/File.h"
#include "project/PanePict.h"

class CPictureCache {
public:
    // The cache that the clips of the open documents share.
    static CPictureCache& Shared();

    explicit CPictureCache(size_t limitBytes = kDefaultLimit);
    // The picture `path` names, read when it is not kept or its file changed; null when
    // the file is missing or does not read.
    std::shared_ptr<const BITMAPINFOHEADER> Get(const CString& path);
    void Clear();
    // Drops pictures until the cache holds at most `bytes`.
    void SetLimit(size_t bytes);
    size_t GetBytes() const { return m_nBytes; }

    static constexpr size_t kDefaultLimit = size_t(128) << 20;

private:
    struct Entry {
        CString path;
        CFileStatus status;
        std::shared_ptr<const BITMAPINFOHEADER> picture;
        size_t bytes;
    };
    void Trim();

    std::list<Entry> m_entries;  // most recently used first
    size_t m_nBytes = 0;
    size_t m_nLimit;
};
