/*
 * Keeps a process-wide list of format names and translates between names, format numbers and MIME
 * types. A number is 0xC000 plus the name's position, so entries must never be removed or
 * reordered.
 */
#include "platform/framework/ClipFormat.h"

#include <vector>

namespace {
// Registered formats are numbered from 0xC000, as the desktop's own are.
constexpr CLIPFORMAT kFirstRegistered = 0xC000;
constexpr char kFileListMimeType[] = "text/uri-list";
constexpr char kPrivatePrefix[] = "application/x-";

std::vector<CString>& Names()
{
    // Built on first use, so registering from another file's static initializer works.
    static std::vector<CString> names;
    return names;
}
}

// The third distinct name gets 0xC002; a repeat in other letter case gets the existing number.
CLIPFORMAT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name) return 0;
    std::vector<CString>& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (CompareNoCase(names[i], name) == 0) return kFirstRegistered + CLIPFORMAT(i);
    names.emplace_back(name);
    return kFirstRegistered + CLIPFORMAT(names.size() - 1);
}

CString GetClipboardFormatMimeType(CLIPFORMAT format)
{
    if (format == CF_HDROP) return kFileListMimeType;
    const std::vector<CString>& names = Names();
    if (format < kFirstRegistered || format - kFirstRegistered >= names.size()) return CString();
    return kPrivatePrefix + AsciiLower(names[format - kFirstRegistered]);
}

CLIPFORMAT GetClipboardFormatOfMimeType(const CString& mimeType)
{
    if (CompareNoCase(mimeType, kFileListMimeType) == 0) return CF_HDROP;
    const std::vector<CString>& names = Names();
    // Ignoring case makes up for the lower-casing done when the type was produced.
    for (size_t i = 0; i < names.size(); ++i)
        if (CompareNoCase(mimeType, kPrivatePrefix + names[i]) == 0) return kFirstRegistered + CLIPFORMAT(i);
    return 0;
}
