/*
 * Converts colour schemes between memory and a little-endian byte layout. Reading loads the whole
 * file, checks the header, then walks the schemes with a bounded cursor into a local list, which
 * reaches the caller's variables as the last step. Writing builds all the bytes first and hands
 * them to the atomic writer in one call. Read and Format must agree on the order and width of the
 * fields.
 */
#include "app/ColorSchemeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/win/AtomicWrite.h"

namespace {
// Scheme files hold a few kilobytes; anything far larger is not one.
constexpr std::streamoff kMaxFileBytes = 16 << 20;

// Least significant byte first, whatever the host's byte order: 13 goes out as 0D 00 00 00.
void PutInt(std::vector<BYTE>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
}

// A cursor over bytes it does not own, so the vector must outlive it. m_pos never passes the end,
// which keeps the subtraction in the size checks from wrapping; a failed read leaves the position
// unchanged.
class ByteReader {
public:
    explicit ByteReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    bool Int(uint32_t& v)
    {
        if (m_bytes.size() - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(m_bytes[m_pos + size_t(i)]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool Bytes(void* out, size_t n)
    {
        if (m_bytes.size() - m_pos < n) return false;
        std::memcpy(out, m_bytes.data() + m_pos, n);
        m_pos += n;
        return true;
    }
    size_t Left() const { return m_bytes.size() - m_pos; }

private:
    const std::vector<BYTE>& m_bytes;
    size_t m_pos = 0;
};
}

CColorSchemeFile::ReadResult CColorSchemeFile::Read(const CString& path, BOOL& adaptive,
                                                    std::vector<ColorScheme>& schemes)
{
    // Cleared first, because an ENOENT left by an earlier call could make another failure look
    // like Missing.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) return ReadResult::Unreadable;
    in.seekg(0);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return ReadResult::Unreadable;

    ByteReader r(bytes);
    uint32_t magic, flag, count, perScheme;
    if (!r.Int(magic) || magic != kColorSchemeMagic) return ReadResult::Unreadable;
    if (!r.Int(flag) || !r.Int(count) || !r.Int(perScheme)) return ReadResult::Unreadable;
    if (int32_t(count) < 0 || int32_t(perScheme) < kInterfaceColorCount) return ReadResult::Unreadable;
    // Each scheme takes at least its length byte and its colours.
    const uint64_t schemeBytes = 1 + uint64_t(perScheme) * 4;
    // Tested before the vector is sized, so a damaged count cannot ask for a huge allocation. With
    // 13 colours a scheme takes at least 53 bytes; the largest possible product still fits 64
    // bits.
    if (uint64_t(count) * schemeBytes > r.Left()) return ReadResult::Unreadable;
    std::vector<ColorScheme> read(count);
    for (ColorScheme& scheme : read) {
        BYTE length;
        char name[256];
        if (!r.Bytes(&length, 1) || !r.Bytes(name, length)) return ReadResult::Unreadable;
        scheme.name.assign(name, length);
        for (COLORREF& c : scheme.colors)
            if (!r.Int(c)) return ReadResult::Unreadable;
        // Colours beyond the known ones are read past, so that the next scheme starts at its
        // length byte.
        for (uint32_t extra = kInterfaceColorCount; extra < perScheme; ++extra) {
            uint32_t skipped;
            if (!r.Int(skipped)) return ReadResult::Unreadable;
        }
    }
    adaptive = BOOL(flag);
    schemes = std::move(read);
    return ReadResult::Read;
}

std::vector<BYTE> CColorSchemeFile::Format(BOOL adaptive, const std::vector<ColorScheme>& schemes)
{
    std::vector<BYTE> out;
    PutInt(out, kColorSchemeMagic);
    PutInt(out, uint32_t(adaptive));
    PutInt(out, uint32_t(schemes.size()));
    PutInt(out, kInterfaceColorCount);
    for (const ColorScheme& scheme : schemes) {
        // The cut keeps the length byte true: a 300-byte name would otherwise be stored with
        // length 44.
        const size_t length = std::min(scheme.name.size(), kMaxNameBytes);
        out.push_back(BYTE(length));
        out.insert(out.end(), scheme.name.begin(), scheme.name.begin() + std::ptrdiff_t(length));
        for (COLORREF c : scheme.colors) PutInt(out, c);
    }
    return out;
}

bool CColorSchemeFile::Write(const CString& path, BOOL adaptive, const std::vector<ColorScheme>& schemes)
{
    const std::vector<BYTE> bytes = Format(adaptive, schemes);
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}
