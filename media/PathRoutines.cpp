#include "media/PathRoutines.h"

#include <algorithm>

#include "platform/win/SplitPath.h"

CString GetFileNameExt(const CString& path)
{
    const PathParts parts = SplitPath(path);
    return parts.fname + parts.ext;
}

CString GetFileFolder(const CString& path)
{
    const PathParts parts = SplitPath(path);
    return parts.drive + parts.dir;
}

namespace {
// Moves a cut back to the start of a UTF-8 character, so that no character is split.
size_t CharacterBoundary(const CString& s, size_t cut)
{
    while (cut > 0 && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}
}

CString ShortenPath(const CString& path, int maxChars)
{
    const size_t n = size_t(std::max(maxChars, 1));
    // A name ending in a lone dot has an extension of length 0, which still counts.
    const CString ext = SplitPath(path).ext;
    const bool hasExt = !ext.empty();
    const size_t e = hasExt ? ext.size() - 1 : 0;
    if (path.size() <= n) return path;
    if (hasExt && n < 3 + e + 1) return path;
    // Without an extension a limit under 3 leaves only the dots.
    const size_t head = n >= 3 + e ? n - 3 - e : 0;
    return path.substr(0, CharacterBoundary(path, head)) + "..." + path.substr(path.size() - e);
}

void StripPathPrefix(const CString& prefix, CString& path)
{
    if (path.compare(0, prefix.size(), prefix) == 0) path.erase(0, prefix.size());
}

BOOL IsFullPath(const CString& path)
{
    if (path.empty()) return FALSE;
    if (path[0] == '/' || path.find(':') != CString::npos) return TRUE;
    return path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0;
}
