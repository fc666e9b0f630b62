#include "platform/win/Profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/AtomicWrite.h"

namespace {
// Settings files are a few kilobytes; anything far larger is not one.
constexpr long long kMaxFileSize = 8 << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

CString Trim(const CString& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A line as stored keeps its ending ("\r\n", "\n", or a lone "\r" ending the file), so
// that a write gives back every line it did not change byte for byte.
size_t EndingLength(const CString& line)
{
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) return 2;
    if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) return 1;
    return 0;
}

CString Body(const CString& line) { return line.substr(0, line.size() - EndingLength(line)); }

CString Ending(const CString& line) { return line.substr(line.size() - EndingLength(line)); }

// The ending new lines take: the file's own (its first line's), else "\n".
CString NewLineEnding(const std::vector<CString>& lines)
{
    for (const CString& line : lines)
        if (EndingLength(line) > 0) return Ending(line) == "\r" ? CString("\n") : Ending(line);
    return "\n";
}

// Before a line is added after it, a line must end in LF: the file's last line may have
// no ending, or a lone CR that reads as one only at the end of the file.
void EndLine(CString& line, const CString& eol)
{
    if (line.empty() || line.back() == '\n') return;
    line += line.back() == '\r' ? CString("\n") : eol;
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsQuoted(const CString& s) { return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front(); }

// Section header: first non-blank is '['; the name runs to the first ']'.
bool ParseHeader(const CString& stored, CString& name)
{
    const CString line = Body(stored);
    size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] != '[') return false;
    size_t close = line.find(']', i + 1);
    name = Trim(line.substr(i + 1, close == CString::npos ? CString::npos : close - i - 1));
    return true;
}

// "key=value" line; lines starting with ';' are comments.
bool ParseEntry(const CString& stored, CString& key, CString& value)
{
    const CString line = Body(stored);
    size_t eq = line.find('=');
    if (eq == CString::npos) return false;
    key = Trim(line.substr(0, eq));
    if (!key.empty() && key[0] == ';') return false;
    value = line.substr(eq + 1);
    return true;
}

CString StoredText(const CString& raw)
{
    CString v = Trim(raw);
    return IsQuoted(v) ? v.substr(1, v.size() - 2) : v;
}

// Quotes a value that reading would otherwise change (surrounding blanks or quotes).
CString EncodeValue(const CString& value)
{
    bool changes = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) || IsQuoted(value));
    return changes ? "\"" + value + "\"" : value;
}

// Accumulates in 32 unsigned bits: values beyond the range wrap instead of overflowing.
int ParseProfileInt(const CString& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    uint32_t v = 0;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        for (i += 2; i < text.size(); ++i) {
            char c = text[i];
            int d = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) break;
            v = v * 16u + uint32_t(d);
        }
    } else {
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10u + uint32_t(text[i] - '0');
    }
    if (negative) v = 0u - v;
    return int(v);
}

bool HasByte(const char* s, const char* bytes)
{
    for (; *s; ++s)
        if (std::strchr(bytes, *s)) return true;
    return false;
}

// The absolute path with its folder resolved, so two spellings of one file share an instance.
CString CanonicalPath(const CString& path)
{
    CString full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd)) full = CString(cwd) + "/" + full;
    }
    size_t slash = full.rfind('/');
    CString folder = slash == 0 ? CString("/") : full.substr(0, slash);
    CString name = full.substr(slash + 1);
    if (char* real = realpath(folder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    return (folder == "/" ? CString() : folder) + "/" + name;
}
// The file a write must replace: a symbolic link's target (followed link by link, each
// relative one from its link's folder), so that the link itself stays.
CString LinkTarget(const CString& path)
{
    CString target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) return target;
        CString next(buffer.data(), size_t(n));
        if (next[0] != '/') {
            const size_t slash = target.rfind('/');
            next = (slash == CString::npos ? CString() : target.substr(0, slash + 1)) + next;
        }
        target = next;
    }
    return target;
}
}

CProfile& CProfile::ForFile(const CString& path)
{
    static std::mutex registryMutex;
    static std::map<CString, std::unique_ptr<CProfile>> registry;
    CString key = CanonicalPath(path);
    std::lock_guard<std::mutex> lock(registryMutex);
    std::unique_ptr<CProfile>& slot = registry[key];
    if (!slot) slot.reset(new CProfile(key));
    return *slot;
}

void CProfile::Load()
{
    m_lines.clear();
    m_prefix.clear();
    m_readable = true;
    m_loaded = true;
    m_stamp = FileStamp();
    // Without blocking: a named pipe (or a link to one) in place of the file must not
    // hang the program. Only a regular file is read; anything else gives the defaults
    // and refuses writes.
    const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_readable = errno == ENOENT;
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
        close(fd);
        m_readable = false;
        return;
    }
    m_stamp = {true, (long long)st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
               (long long)st.st_ino, (long long)st.st_dev};
    CString text(size_t(st.st_size), '\0');
    size_t got = 0;
    bool failed = false;
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    if (failed) {
        m_readable = false;
        return;
    }
    text.resize(got);
    // Editors may put a UTF-8 byte-order mark before the first section; it is kept.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    m_prefix = text.substr(0, start);
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == CString::npos ? text.size() : end + 1;
        m_lines.push_back(text.substr(start, end - start));
        start = end;
    }
}

void CProfile::Refresh()
{
    // An open batch holds the newer text.
    if (m_nBatchDepth > 0 && m_loaded) return;
    struct stat st;
    FileStamp now;
    if (stat(m_path.c_str(), &st) == 0)
        now = {true, (long long)st.st_size, (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
               (long long)st.st_ino, (long long)st.st_dev};
    if (!m_loaded || !(now == m_stamp) || !m_readable) Load();
}

bool CProfile::Find(const CString& section, const CString& key, CString& value) const
{
    CString wantSection = Trim(section), wantKey = Trim(key);
    bool inSection = false, seenSection = false;
    for (const CString& line : m_lines) {
        CString name, k, v;
        if (ParseHeader(line, name)) {
            // Only the first section of a name counts, as for keys.
            if (inSection) return false;
            inSection = !seenSection && CompareNoCase(name, wantSection) == 0;
            seenSection = seenSection || inSection;
        } else if (inSection && ParseEntry(line, k, v) && CompareNoCase(k, wantKey) == 0) {
            value = StoredText(v);
            return true;
        }
    }
    return false;
}

int CProfile::GetProfileInt(const CString& section, const CString& key, int defaultValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Refresh();
    CString value;
    if (!Find(section, key, value) || value.empty()) return defaultValue;
    return ParseProfileInt(value);
}

CString CProfile::GetProfileString(const CString& section, const CString& key, const CString& defaultValue)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Refresh();
    CString value;
    return Find(section, key, value) ? value : defaultValue;
}

DWORD CProfile::GetProfileString(const CString& section, const CString& key, const CString& defaultValue,
                                 char* buffer, DWORD size)
{
    if (!buffer || size == 0) return 0;
    CString text = GetProfileString(section, key, defaultValue);
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return DWORD(n);
}

std::vector<std::pair<CString, CString>> CProfile::GetProfileSection(const CString& section)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Refresh();
    std::vector<std::pair<CString, CString>> entries;
    CString want = Trim(section);
    bool inSection = false;
    for (const CString& line : m_lines) {
        CString name, k, v;
        if (ParseHeader(line, name)) {
            if (inSection) break;
            inSection = CompareNoCase(name, want) == 0;
        } else if (inSection && ParseEntry(line, k, v)) {
            entries.emplace_back(k, StoredText(v));
        }
    }
    return entries;
}

BOOL CProfile::WriteProfileInt(const CString& section, const CString& key, int value)
{
    return WriteProfileString(section, key, FormatString("%d", value));
}

BOOL CProfile::WriteProfileString(const CString& section, const CString& key, const CString& value)
{
    if (section.find('\0') != CString::npos || key.find('\0') != CString::npos ||
        value.find('\0') != CString::npos)
        return FALSE;
    return WriteProfileString(section.c_str(), key.c_str(), value.c_str());
}

BOOL CProfile::WriteProfileString(const char* section, const char* key, const char* value)
{
    if (!section) return FALSE;
    // Names and values that the file could not give back unchanged are refused.
    if (HasByte(section, "\r\n]") || (key && HasByte(key, "\r\n=")) || (value && HasByte(value, "\r\n")))
        return FALSE;
    CString wantSection = Trim(section);
    CString wantKey = key ? Trim(key) : CString();
    if (key && !wantKey.empty() && (wantKey[0] == '[' || wantKey[0] == ';')) return FALSE;

    std::lock_guard<std::mutex> lock(m_mutex);
    Refresh();
    if (!m_readable) return FALSE;

    std::vector<CString> lines = m_lines;
    const CString eol = NewLineEnding(lines);
    // Locate the first section of that name: [header, end).
    size_t header = lines.size(), end = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        CString name;
        if (!ParseHeader(lines[i], name)) continue;
        if (header != lines.size()) {
            end = i;
            break;
        }
        if (CompareNoCase(name, wantSection) == 0) header = i;
    }

    if (!key) {
        // Remove every section of the name, so none shows up in its place.
        std::vector<CString> kept;
        bool dropping = false;
        for (const CString& line : lines) {
            CString name;
            if (ParseHeader(line, name)) dropping = CompareNoCase(name, wantSection) == 0;
            if (!dropping) kept.push_back(line);
        }
        lines.swap(kept);
    } else if (header == lines.size()) {
        if (!value) return TRUE;
        if (!lines.empty()) EndLine(lines.back(), eol);
        lines.push_back("[" + wantSection + "]" + eol);
        lines.push_back(wantKey + "=" + EncodeValue(value) + eol);
    } else {
        CString newLine = value ? wantKey + "=" + EncodeValue(value) + eol : CString();
        bool placed = false;
        size_t lastEntry = header;
        for (size_t i = header + 1; i < end;) {
            CString k, v;
            bool isEntry = ParseEntry(lines[i], k, v);
            if (!Trim(Body(lines[i])).empty()) lastEntry = i;
            if (isEntry && CompareNoCase(k, wantKey) == 0) {
                // The first match takes the new value; later duplicates would hide a removal.
                if (value && !placed) {
                    // The file's own spelling of the key stays.
                    lines[i] = k + "=" + EncodeValue(value) + Ending(lines[i]);
                    placed = true;
                } else if (!value) {
                    lines.erase(lines.begin() + long(i));
                    --end;
                    continue;
                }
            }
            ++i;
        }
        if (value && !placed) {
            // The line it follows may be the file's last, without an ending.
            EndLine(lines[lastEntry], eol);
            lines.insert(lines.begin() + long(lastEntry + 1), newLine);
        }
    }

    if (lines == m_lines) return TRUE;
    return Store(lines) ? TRUE : FALSE;
}

bool CProfile::Store(std::vector<CString>& lines)
{
    if (m_nBatchDepth > 0) {
        m_lines.swap(lines);
        m_bBatchDirty = true;
        return true;
    }
    CString text = m_prefix;
    for (const CString& line : lines) text += line;
    // Through a link the target is replaced, in its own folder; the link stays.
    if (!WriteFileAtomically(LinkTarget(m_path), text.data(), text.size())) return false;
    m_lines.swap(lines);
    Load();
    return true;
}

void CProfile::BeginBatch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nBatchDepth++ == 0) {
        m_bBatchDirty = false;
        // The batch starts from the file as it stands.
        m_loaded = false;
        Refresh();
    }
}

BOOL CProfile::EndBatch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nBatchDepth == 0 || --m_nBatchDepth > 0) return TRUE;
    if (!m_bBatchDirty) return TRUE;
    m_bBatchDirty = false;
    std::vector<CString> lines = m_lines;
    if (!Store(lines)) {
        Load();
        return FALSE;
    }
    return TRUE;
}
