/*
 * Answers the tool host through nine tables of function pointers, many of whose entries are stubs
 * that return a constant or do nothing. The callbacks that do work forward to the installed window
 * object, show a message box, or read and write the settings file. The window object and the
 * file's path are file-wide state looked up at each callback, so a change applies from the next
 * one. InitToolSite links the site to its descriptors and those to the constant tables, then hands
 * the finished site to the host.
 */
#include "effects/ToolHostSite.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/MessageBox.h"
#include "platform/win/Folders.h"
#include "platform/win/Profile.h"
#include "res/Strings.h"

namespace {

// Borrowed and null until installed; each window callback tests it and answers null or FALSE
// without it.
IToolSiteWindows* g_windows = nullptr;

// The host's arguments are all of one machine word; constant entries only count them.
using V = intptr_t;

// Stub returning R. The pack A only gives the function the argument list its table slot is called
// with.
template <int R, class... A>
int Ret(ToolHostSite*, A...)
{
    return R;
}
template <class... A>
void None(ToolHostSite*, A...)
{
}
// Separate from Ret because this slot's result is a WORD, not an int.
WORD Ret16(ToolHostSite*) { return 0; }

// Erases the signature so that unlike functions fit one table. The compiler can no longer check a
// callback against its slot, so a changed parameter list must be matched to the host's call by
// hand.
template <class F>
ToolCallback Cb(F* f)
{
    return reinterpret_cast<ToolCallback>(f);
}

// Returns the bytes written, terminator included, and cuts the name to fit: a 4-character name
// with size 3 copies 2 characters, ends them with a zero and returns 3.
int AppName(ToolHostSite*, char* buffer, int size)
{
    if (!buffer || size < 1) return 0;
    const CString name = LoadString(113);
    const int n = std::min<int64_t>(size, int64_t(name.size()) + 1);
    std::memcpy(buffer, name.data(), size_t(n - 1));
    buffer[n - 1] = '\0';
    return n;
}
void* InstanceHandle(ToolHostSite*) { return g_windows ? g_windows->InstanceHandle() : nullptr; }
void* MainWindow(ToolHostSite*) { return g_windows ? g_windows->MainWindow() : nullptr; }
// Falls back to the main window, so the result is null only when that is missing too.
void* ActiveWindow(ToolHostSite* site)
{
    void* w = g_windows ? g_windows->ActiveWindow() : nullptr;
    return w ? w : MainWindow(site);
}
void* ActiveChild(ToolHostSite*) { return g_windows ? g_windows->ActiveChildWindow() : nullptr; }
// The 1 counts the terminator and is returned even when there is no buffer to write to.
int EmptyText(ToolHostSite*, char* buffer, int size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    return 1;
}

int Update(ToolHostSite*, void* window) { return g_windows ? g_windows->UpdateWindow(window) : FALSE; }
int InvalidateRect(ToolHostSite*, void* window, const void* rect)
{
    return g_windows ? g_windows->InvalidateRect(window, rect) : FALSE;
}
int InvalidateRgn(ToolHostSite*, void* window, const void* region)
{
    return g_windows ? g_windows->InvalidateRgn(window, region) : FALSE;
}

// Only the text is used: the box has an OK button whatever the other arguments ask for.
int MessageBoxOk(ToolHostSite*, void*, const char* text, const char*, V, V)
{
    return AfxMessageBox(text ? text : "", MB_OK);
}
void ClearTwo(ToolHostSite*, int32_t* first, int32_t* second)
{
    if (first) *first = 0;
    if (second) *second = 0;
}

// Resolves the path on each use instead of keeping the profile, so a path set later is honoured.
CProfile& Settings() { return CProfile::ForFile(ToolSiteProfilePath()); }

int GetInt(ToolHostSite*, const char* section, const char* key, int def)
{
    if (!section || !key) return def;
    return Settings().GetProfileInt(section, key, def);
}
// A missing section or key gives an empty string, not the default; the default applies only to a
// lookup that is really made.
int GetText(ToolHostSite*, const char* section, const char* key, const char* def, char* buffer, int size)
{
    if (!buffer || size < 1) return 0;
    if (!section || !key) {
        buffer[0] = '\0';
        return 0;
    }
    return int(Settings().GetProfileString(section, key, def ? def : "", buffer, DWORD(size)));
}
// Stored as decimal text, the form in which GetInt reads it back.
int WriteInt(ToolHostSite*, const char* section, const char* key, int value)
{
    if (!section || !key) return FALSE;
    return Settings().WriteProfileString(section, key, FormatString("%d", value).c_str());
}
int WriteText(ToolHostSite*, const char* section, const char* key, const char* text)
{
    if (!section || !key) return FALSE;
    return Settings().WriteProfileString(section, key, text);
}

// An entry's position is its meaning to the host: keep the order, and fill an unsupported slot
// with a stub instead of removing it.
const ToolCallback kTable1[] = {Cb(AppName), Cb(InstanceHandle), Cb(MainWindow), Cb(ActiveWindow), Cb(Ret<0>),
                                Cb(ActiveChild), Cb(Ret<1, V>), Cb(Ret<1>), Cb(EmptyText), Cb(Ret<0, V, V>)};
const ToolCallback kTable2[] = {Cb(Ret<0, V, V, V>), Cb(Ret<0>), Cb(Ret<0, V, V>), Cb(None<>),
                                Cb(Ret<0, V>), Cb(Ret<0, V, V, V, V>), Cb(Ret<0, V>), Cb(None<V>),
                                Cb(None<V, V, V>), Cb(None<V, V, V>), Cb(Ret<0>), Cb(Ret<0, V, V>),
                                Cb(None<>), Cb(Ret<0>), Cb(None<>), Cb(Ret<0xFFFFFF, V, V, V>)};
const ToolCallback kTable3[] = {
    Cb(Ret<0, V>), Cb(Ret<0, V, V, V>), Cb(Ret<0, V>), Cb(Ret<0, V>), Cb(Ret<0, V, V>), Cb(Ret<0, V, V, V>),
    Cb(Ret<-1, V>), Cb(Ret<0, V>), Cb(Ret<0, V>), Cb(Ret<0, V>), Cb(Ret<0, V, V>), Cb(Ret<0, V>),
    Cb(Ret<0, V, V, V>), Cb(Ret<0, V>), Cb(Ret<0, V>), Cb(Ret<0, V>), Cb(Ret<0, V>), Cb(Ret<0, V, V>),
    Cb(Ret<0, V, V>), Cb(Ret<0, V, V, V>), Cb(Ret<0, V, V, V>), Cb(Ret<0, V, V, V, V>), Cb(Ret<0, V, V>),
    Cb(Ret<0, V, V, V>), Cb(Ret<0, V>), Cb(None<V>), Cb(None<V>), Cb(None<>)};
const ToolCallback kTable4[] = {Cb(Ret<0, V, V, V>), Cb(None<V, V>), Cb(None<V, V>), Cb(None<V>), Cb(None<>)};
const ToolCallback kTable5[] = {Cb(Ret<0, V, V, V, V, V>), Cb(Ret<1, V, V>), Cb(Ret<1, V>), Cb(Update),
                                Cb(Ret<0, V>), Cb(Ret<0, V, V>), Cb(Ret<0, V, V, V>), Cb(None<V, V, V>),
                                Cb(None<V, V, V>), Cb(InvalidateRect), Cb(InvalidateRgn), Cb(Ret<0, V, V, V>),
                                Cb(Ret<0>)};
const ToolCallback kTable6[] = {Cb(Ret<0, V>), Cb(Ret<1, V>), Cb(Ret<0, V>), Cb(Ret<0, V, V>), Cb(Ret<0, V>),
                                Cb(None<V, V, V>), Cb(None<V, V>), Cb(Ret<0, V>), Cb(Ret<1, V>), Cb(Ret<0, V>),
                                Cb(None<V, V, V>), Cb(Ret<1, V, V, V>), Cb(Ret<0, V>), Cb(None<V, V>)};
const ToolCallback kTable7[] = {Cb(MessageBoxOk), Cb(ClearTwo)};
const ToolCallback kTable8[] = {Cb(Ret<0>), Cb(Ret16), Cb(Ret<0>)};
const ToolCallback kTable9[] = {Cb(Ret<1, V>), Cb(Ret<0, V, V, V>), Cb(None<V>), Cb(None<V>),
                                Cb(GetInt),    Cb(GetText),          Cb(WriteInt),  Cb(WriteText)};

struct TableRef {
    const ToolCallback* table;
    WORD count;
};
// Takes the count from the array's type, so a descriptor's count cannot drift from its table.
template <size_t N>
constexpr TableRef Ref(const ToolCallback (&t)[N])
{
    return {t, WORD(N)};
}

// A dropped or extra entry stops the build here; two swapped entries would not.
static_assert(std::size(kTable1) == 10 && std::size(kTable2) == 16 && std::size(kTable3) == 28 &&
              std::size(kTable4) == 5 && std::size(kTable5) == 13 && std::size(kTable6) == 14 &&
              std::size(kTable7) == 2 && std::size(kTable8) == 3 && std::size(kTable9) == 8);

} // namespace

void SetToolSiteWindows(IToolSiteWindows* windows) { g_windows = windows; }

// A local static is built on first use, so the path can be set even while other globals are still
// being constructed.
static CString& SiteProfilePath()
{
    static CString path;
    return path;
}

CString ToolSiteProfilePath() { return SiteProfilePath().empty() ? GetDataFolder() + "Frel30.INI" : SiteProfilePath(); }
void SetToolSiteProfilePath(const CString& path) { SiteProfilePath() = path; }

// Does nothing without a site. The descriptors keep pointers into the constant tables, which live
// as long as the program.
void InitToolSite(const ToolSitePointers& pointers)
{
    ToolHostSite* site = pointers.site;
    if (!site) return;
    std::memset(site, 0, sizeof *site);
    site->version = 1;
    const TableRef tables[9] = {Ref(kTable1), Ref(kTable2), Ref(kTable3), Ref(kTable4), Ref(kTable5),
                                Ref(kTable6), Ref(kTable7), Ref(kTable8), Ref(kTable9)};
    for (int i = 0; i < 9; ++i) {
        ToolCallbackDesc* d = pointers.descriptors[i];
        // A null descriptor is stored as null and its table is left out; the other tables keep
        // their positions.
        site->tables[i] = d;
        if (!d) continue;
        d->table = tables[i].table;
        d->version = 1;
        d->count = tables[i].count;
        d->reserved = 0;
    }
    // Comes last, so the host receives a site whose tables are already in place.
    QvInitSitePrivateData(site);
}
