/*
 * Keeps the process-wide state of the tool host in one registry: the registered tools, the live
 * tool objects, a state for each site, and which site is current. The functions above the parsing
 * part are small lookups and updates on it, and CSiteScope makes a site current for the length of
 * a block. The rest stands apart from the registry: it finds the program's folder and turns a
 * template and a text of default values into numbers.
 */
#include "lib/Zuapi/HostState.h"

#include <unistd.h>

#include <climits>

namespace zuapi {

namespace {
struct Registry {
    std::vector<ToolRegistration> tools;
    int lastNumber = 0;
    std::set<CZuTool*> live;
    std::map<ToolHostSite*, SiteState> sites;
    ToolHostSite* current = nullptr;
    ToolHostSite* initialised = nullptr;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}
}

// The pointer goes into the registry's vector: registering or unregistering a tool can invalidate
// it, so it should not be kept.
const ToolRegistration* FindTool(const std::string& name)
{
    RegisterBuiltInTools();
    for (const ToolRegistration& r : TheRegistry().tools)
        if (r.name == name) return &r;
    return nullptr;
}

int RegisterTool(const std::string& name, ZuToolMaker maker, void* context, bool removable)
{
    Registry& reg = TheRegistry();
    if (name.empty() || !maker) return QVERR_BAD_VALUE;
    for (const ToolRegistration& r : reg.tools)
        if (r.name == name) return QVERR_NAME_TAKEN;
    // Registration numbers keep their low 16 bits nonzero.
    if (reg.lastNumber >= 0xFFFF) return QVERR_NO_MEMORY;
    // Numbers are never reused: unregistering does not lower the counter, so 65535 registrations
    // are the limit for the life of the process.
    reg.tools.push_back(ToolRegistration{name, maker, context, ++reg.lastNumber, removable});
    return 0;
}

int UnregisterTool(const std::string& name)
{
    auto& tools = TheRegistry().tools;
    for (auto it = tools.begin(); it != tools.end(); ++it) {
        if (it->name == name) {
            // The erase invalidates the iterator, so the loop must end here. Names are unique, so
            // there is no second match.
            tools.erase(it);
            return 0;
        }
    }
    return QVERR_BAD_PARAMETER;
}

void AddLiveTool(CZuTool* tool) { TheRegistry().live.insert(tool); }
bool IsLiveTool(CZuTool* tool) { return tool && TheRegistry().live.count(tool) != 0; }
void RemoveLiveTool(CZuTool* tool) { TheRegistry().live.erase(tool); }

// Creates a default state for a site seen for the first time. The reference stays good when other
// sites are added, as map entries do not move.
SiteState& StateOf(ToolHostSite* site) { return TheRegistry().sites[site]; }

// Hands the code back so a caller can record and return in one step. A code of 0 does not clear an
// earlier error, and a frozen site keeps the one it has.
int RecordError(ToolHostSite* site, int code)
{
    if (code != 0 && site) {
        SiteState& s = StateOf(site);
        if (s.freeze == 0) s.error = code;
    }
    return code;
}

ToolHostSite* CurrentSite()
{
    Registry& reg = TheRegistry();
    return reg.current ? reg.current : reg.initialised;
}

void SetInitialisedSite(ToolHostSite* site) { TheRegistry().initialised = site; }

// Scopes nest: each puts back the site it found, so they must end in reverse order, as local
// objects do.
CSiteScope::CSiteScope(ToolHostSite* site) : m_previous(TheRegistry().current) { TheRegistry().current = site; }
CSiteScope::~CSiteScope() { TheRegistry().current = m_previous; }

ToolCallback SiteCallback(ToolHostSite* site, int table, int entry)
{
    // Tables count from 1 and entries from 0: table 1, entry 0 is the first slot of tables[0].
    if (!site || table < 1 || table > 9) return nullptr;
    const ToolCallbackDesc* d = site->tables[table - 1];
    if (!d || !d->table || entry < 0 || entry >= d->count) return nullptr;
    return d->table[entry];
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the length it returned is used. The result keeps its
    // slash: "/opt/app/run" gives "/opt/app/".
    std::string s(path, size_t(n));
    const size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

namespace {
// The next value text at p: a group in brackets (taken without its outer pair, nested
// pairs counted) or the text up to the next comma. Leading blanks and tabs are skipped.
std::string NextValue(const char*& p)
{
    while (*p == ' ' || *p == '\t') ++p;
    std::string v;
    if (*p == '(' || *p == '[' || *p == '{') {
        int depth = 0;
        ++p;
        for (; *p; ++p) {
            if (*p == '(' || *p == '[' || *p == '{') ++depth;
            if (*p == ')' || *p == ']' || *p == '}') {
                // Closes the outer pair: "(1,2),3" yields "1,2" and leaves p at "3". Bracket kinds
                // are not matched against each other.
                if (depth == 0) { ++p; break; }
                --depth;
            }
            v += *p;
        }
        while (*p && *p != ',') ++p;
    } else {
        while (*p && *p != ',') v += *p++;
    }
    if (*p == ',') ++p;
    return v;
}

// Reads one number and moves i past the next comma, so repeated calls walk a list; an exhausted
// text gives 0.
int Digits(const std::string& s, size_t& i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Further digits are dropped once nine are held, so n stays at or below 999999999 and
        // cannot overflow.
        if (n < 100000000) n = n * 10 + (s[i] - '0');
        ++i;
    }
    while (i < s.size() && s[i] != ',') ++i;
    if (i < s.size()) ++i;
    return n;
}
}

// Each template item takes one value text, and missing ones read as 0. "%p,%c,%d" with
// "(10,20),(255,128,0),7" gives 10, 20, 33023, 7 and firsts 0, 2, 3. An unknown kind ends the
// parsing with what was gathered so far.
std::vector<int> ParseDefaultValues(const char* valueTemplate, const char* values, std::vector<char>* kinds,
                                    std::vector<int>* firsts)
{
    std::vector<int> out;
    const char* t = valueTemplate ? valueTemplate : "";
    const char* v = values ? values : "";
    while (*t) {
        while (*t && *t != '%') ++t;
        if (!*t) break;
        const char kind = t[1];
        t += 2;
        while (*t && *t != ' ' && *t != '\t' && *t != ',') ++t;
        const int count = kind == 'p' ? 2 : kind == 'r' ? 4 : kind == 'c' ? 3 : kind == 'd' ? 1 : 0;
        if (count == 0) break;
        const std::string text = *v ? NextValue(v) : std::string();
        size_t i = 0;
        if (kinds) kinds->push_back(kind);
        if (firsts) firsts->push_back(int(out.size()));
        if (kind == 'c') {
            // The three declarators run left to right, which keeps red, green and blue in order;
            // the colour is then packed into one int with red lowest.
            const int r = Digits(text, i) & 0xFF, g = Digits(text, i) & 0xFF, b = Digits(text, i) & 0xFF;
            out.push_back(r | (g << 8) | (b << 16));
        } else {
            for (int k = 0; k < count; ++k) out.push_back(Digits(text, i));
        }
    }
    return out;
}

} // namespace zuapi
