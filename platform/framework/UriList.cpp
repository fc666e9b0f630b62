#include "platform/framework/UriList.h"

namespace {
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

CString Trimmed(const CString& line)
{
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == CString::npos) return CString();
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// The local path of one file: URL; empty when it names none.
CString LocalPathOf(const CString& url)
{
    constexpr char kScheme[] = "file:";
    if (url.size() < 5 || CompareNoCase(url.substr(0, 5), kScheme) != 0) return CString();
    CString rest = url.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        const CString host = rest.substr(2, slash == CString::npos ? CString::npos : slash - 2);
        if (!host.empty() && CompareNoCase(host, "localhost") != 0) return CString();
        rest = slash == CString::npos ? CString() : rest.substr(slash);
    }
    // A query or a fragment is no part of the file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.empty() || rest[0] != '/') return CString();
    CString path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // Control bytes are never part of a URL; a NUL would cut the name short.
        if (static_cast<unsigned char>(rest[i]) < 0x20 || rest[i] == 0x7F) return CString();
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the text, so a trailing "%4" is rejected; "%41" gives 4 * 16
        // + 1 = 65, the letter A.
        const int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return CString();
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}
}

CString MakeFileUriList(const std::vector<CString>& paths)
{
    static const char kHex[] = "0123456789ABCDEF";
    CString text;
    for (const CString& path : paths) {
        text += "file://";
        // Unsigned, so a byte such as 0xC3 shifts to 12 and indexes kHex within range, giving
        // "%C3".
        for (unsigned char c : path) {
            if (IsUnreserved(c)) {
                text += char(c);
            } else {
                text += '%';
                text += kHex[c >> 4];
                text += kHex[c & 15];
            }
        }
        text += "\r\n";
    }
    return text;
}

std::vector<CString> ParseFileUriList(const CString& text)
{
    std::vector<CString> paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line feed; start then passes the end of the text and stops the
        // loop.
        if (end == CString::npos) end = text.size();
        const CString line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        CString path = LocalPathOf(line);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}
