/*
 * Looks pictures up by path in a list ordered by last use, checking the file's status on each
 * request. A hit moves to the front; a stale entry is dropped and read again. m_nBytes must change
 * together with m_entries, since Trim decides by it alone.
 */
#include "project/PictureCache.h"

#include <algorithm>

namespace {
bool SameFile(const CFileStatus& a, const CFileStatus& b)
{
    return a.m_size == b.m_size && a.m_mtime == b.m_mtime && a.m_mtimeNs == b.m_mtimeNs;
}

size_t PictureBytes(const BITMAPINFOHEADER& h)
{
    // Counts three bytes a pixel with rows padded to four: a width of 5 gives 15, padded to 16, so
    // 10 rows take 160 bytes plus the header. The height must be positive.
    return sizeof(BITMAPINFOHEADER) + size_t(h.biHeight) * ((size_t(h.biWidth) * 3 + 3) & ~size_t(3));
}
}

CPictureCache& CPictureCache::Shared()
{
    static CPictureCache cache;
    return cache;
}

CPictureCache::CPictureCache(size_t limitBytes) : m_nLimit(limitBytes) {}

std::shared_ptr<const BITMAPINFOHEADER> CPictureCache::Get(const CString& path)
{
    // Taken before the file is read, so a change made during reading shows up as a different
    // status on the next request.
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) return nullptr;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (found != m_entries.end()) {
        if (SameFile(found->status, status)) {
            m_entries.splice(m_entries.begin(), m_entries, found);
            return found->picture;
        }
        m_nBytes -= found->bytes;
        m_entries.erase(found);
    }
    std::shared_ptr<const BITMAPINFOHEADER> picture(ReadPictureBlock(path).release(), FreePicture{});
    if (!picture) return nullptr;
    const size_t bytes = PictureBytes(*picture);
    // A picture larger than the whole cache is shown but not kept.
    if (bytes > m_nLimit) return picture;
    m_entries.push_front(Entry{path, status, picture, bytes});
    m_nBytes += bytes;
    // Cannot drop the picture just added: it is at the front and fits the limit by itself.
    Trim();
    return picture;
}

void CPictureCache::Clear()
{
    m_entries.clear();
    m_nBytes = 0;
}

void CPictureCache::SetLimit(size_t bytes)
{
    m_nLimit = bytes;
    Trim();
}

void CPictureCache::Trim()
{
    while (m_nBytes > m_nLimit && !m_entries.empty()) {
        m_nBytes -= m_entries.back().bytes;
        // Callers that still hold the shared pointer keep their picture; only the cache's share
        // ends here.
        m_entries.pop_back();
    }
}
