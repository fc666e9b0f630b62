#include "app/InterfaceColors.h"

#include <cstring>
#include <vector>

#include "platform/framework/File.h"
#include "platform/win/Folders.h"
#include "platform/win/SysColors.h"

namespace {
// Subtracted from the window colour's red, green and blue; -1 keeps the channel.
constexpr int kAdaptive[kInterfaceColorCount][3] = {
    {-1, 20, 50},    // 0 audio strip background
    {90, 70, 55},    // 1 audio empty strip background
    {50, 40, 30},    // 2 main window background
    {40, 30, 25},    // 3 preview bar background
    {190, 60, -1},   // 4 preview marker
    {170, 140, 120}, // 5 project background
    {-1, -1, -1},    // 6 selection marker
    {170, 140, 120}, // 7 strip title background
    {190, 160, 140}, // 8 strip empty title background
    {-1, -1, 20},    // 9 toolbar background
    {20, 20, 40},    // 10 transition strip background
    {-1, -1, 20},    // 11 video strip background
    {90, 70, 55},    // 12 video empty strip background
};

int Adapt(int channel, int minus)
{
    if (minus < 0) return channel;
    const int v = channel - minus;
    return v > 10 ? v : 10;
}

COLORREF SystemWindowColor() { return GetSysColor(COLOR_WINDOW); }

// A bounded reader over the file's bytes: every field is checked before it is used.
struct Reader {
    const std::vector<BYTE>& bytes;
    size_t pos = 0;
    bool Take(void* out, size_t n)
    {
        if (bytes.size() - pos < n) return false;
        std::memcpy(out, bytes.data() + pos, n);
        pos += n;
        return true;
    }
    bool Skip(uint64_t n)
    {
        if (bytes.size() - pos < n) return false;
        pos += size_t(n);
        return true;
    }
};

// A scheme file holds a few hundred bytes; anything far larger is not one.
constexpr ULONGLONG kMaxSchemeFile = 16u << 20;

bool ReadWholeFile(const CString& path, std::vector<BYTE>& out)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    try {
        const ULONGLONG size = file.GetLength();
        if (size > kMaxSchemeFile) return false;
        out.resize(size_t(size));
        return file.Read(out.data(), UINT(size)) == size;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}
}

CInterfaceColors::CInterfaceColors() : m_windowColor(SystemWindowColor) {}

COLORREF CInterfaceColors::GetInterfaceColor(int index) const
{
    if (index < 0 || index >= kInterfaceColorCount) return RGB(0, 0, 0);
    if (!m_bAdaptColors) return m_schemeColors[size_t(index)];
    const COLORREF window = m_windowColor ? m_windowColor() : RGB(255, 255, 255);
    const int* minus = kAdaptive[index];
    return RGB(Adapt(GetRValue(window), minus[0]), Adapt(GetGValue(window), minus[1]),
               Adapt(GetBValue(window), minus[2]));
}

int CInterfaceColors::ReadColorScheme(const CString& path)
{
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes)) return 1;
    Reader r{bytes};
    DWORD magic;
    int32_t adaptive, count, perScheme;
    if (!r.Take(&magic, 4) || magic != kColorSchemeMagic) return 1;
    if (!r.Take(&adaptive, 4) || !r.Take(&count, 4) || !r.Take(&perScheme, 4)) return 1;
    if (count < 1 || adaptive != 0) {
        m_bAdaptColors = adaptive;
        return 0;
    }
    // Fewer than 13 colours a scheme cannot fill the table: the file is damaged.
    if (perScheme < kInterfaceColorCount) return 1;

    // Walk the schemes first so that a damaged file changes nothing.
    struct Found {
        CString name;
        std::array<COLORREF, kInterfaceColorCount> colors;
    };
    Found last{}, chosen{};
    bool matched = false;
    for (int32_t i = 0; i < count && !matched; ++i) {
        BYTE length;
        char name[256];
        if (!r.Take(&length, 1) || !r.Take(name, length)) return 1;
        name[length] = '\0';
        last.name.assign(name, length);
        if (!r.Take(last.colors.data(), 4 * kInterfaceColorCount)) return 1;
        if (last.name == m_strColorSchemeName) {
            chosen = last;
            matched = true;
        } else if (!r.Skip(uint64_t(perScheme - kInterfaceColorCount) * 4)) {
            return 1;
        }
    }
    m_bAdaptColors = adaptive;
    const Found& kept = matched ? chosen : last;
    m_strSchemeName = kept.name;
    m_schemeColors = kept.colors;
    // The chosen scheme is not in the file: the adaptive scheme stands.
    if (!matched) m_bAdaptColors = 1;
    return 0;
}

int CInterfaceColors::ReadColorScheme() { return ReadColorScheme(GetDataFolder() + "frel.cs"); }

namespace {
CInterfaceColors* g_pApplicationColors = nullptr;
}

void SetApplicationColors(CInterfaceColors* colors) { g_pApplicationColors = colors; }

CInterfaceColors& GetInterfaceColors()
{
    if (g_pApplicationColors) return *g_pApplicationColors;
    static CInterfaceColors colors;
    return colors;
}

COLORREF GetInterfaceColor(int index) { return GetInterfaceColors().GetInterfaceColor(index); }
