/*
 * Builds the memory block for a file drop in two passes over the names: the first adds up the
 * size, the second copies. Both must skip the same empty names, or the copies could run past the
 * block.
 */
#include "media/DropFiles.h"

#include <cstring>

namespace {
// A name ends at its first NUL, as the receiver reads it.
size_t NameLength(const CString& name) { return std::strlen(name.c_str()); }
}

HGLOBAL MakeDropFiles(const std::vector<CString>& names)
{
    // The extra byte is the closing NUL; "a.bmp" alone gives 20 + 1 + 6 = 27 bytes.
    size_t size = sizeof(DROPFILES) + 1;
    for (const CString& name : names)
        if (const size_t n = NameLength(name)) size += n + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size);
    if (!block) return nullptr;
    BYTE* data = static_cast<BYTE*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.pt.x = 0;
    header.pt.y = 0;
    header.fNC = FALSE;
    header.fWide = FALSE;
    std::memcpy(data, &header, sizeof header);
    size_t at = sizeof(DROPFILES);
    for (const CString& name : names) {
        const size_t n = NameLength(name);
        if (n == 0) continue;
        std::memcpy(data + at, name.c_str(), n);
        at += n + 1;  // the NUL is there already
    }
    GlobalUnlock(block);
    return block;
}
