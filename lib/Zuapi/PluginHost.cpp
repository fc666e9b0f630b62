// Tool plug-ins: loaded from the program folder only, by absolute path, "*.zpl" in
// byte-wise order; never unloaded once one of their tools is registered.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "lib/Zuapi/HostState.h"
#include "lib/Zuapi/ZuapiPlugin.h"

using namespace zuapi;

// One plug-in file and the tool it registers. LoadPlugin creates it, QvRegisterTool fills it while
// the plug-in's entry point runs, and each QvInstance keeps a pointer to it, so it has to outlive
// its instances. The string table and the functions point into the library.
struct QvPluginTool {
    void* library = nullptr;
    const ToolStringEntry* strings = nullptr;
    bool registered = false;
    std::string name;
    size_t dataSize = 0;
    int sourceOffset = -1; // where TP_SOURCE_IMAGE goes in the instance data
    std::vector<ToolParamDesc> params;
    ToolInitFn init = nullptr;
    ToolInitFn terminate = nullptr;
    ToolSetParameterFn setParameter = nullptr;
    ToolInitFn processBegin = nullptr;
    ToolPreprocessRowFn preprocessRow = nullptr;
    ToolInitFn processEnd = nullptr;
    ToolHelpFn help = nullptr;

    const char* String(UINT id) const
    {
        if (!strings) return nullptr;
        // The table ends at the first entry whose text is null. Entries of a language other than 0
        // are passed over, and the first match wins.
        for (const ToolStringEntry* e = strings; e->text; ++e)
            if (e->language == 0 && e->id == id) return e->text;
        return nullptr;
    }
    const ToolParamDesc* Param(int id) const
    {
        for (const ToolParamDesc& p : params)
            if (p.id == id) return &p;
        return nullptr;
    }
};

// State of one row-by-row write into the output image. It lives inside the instance, and its
// address is the QVROWS handle the plug-in passes back. `rect` holds x, y, width and height, in
// that order.
struct QvRowInsertion {
    bool active = false;
    WA* output = nullptr; // the instance's output image (its own reference)
    int32_t rect[4] = {};
};

namespace {
// Declared ahead because the destructor of QvInstance needs it, while the set it works on is
// defined after that struct.
void ForgetInstance(QvInstance* instance);

// The rectangle a run produces: the fragment's bounds on the image, or the whole image
// for no fragment, an inverted one or an empty one.
void ComputeOutRect(const FRAGMENT* f, const WA* image, int32_t rect[4])
{
    FRGRECT b{};
    if (f) GetFragmentBoundRect(f, &b);
    if (!f || IsFrgInverted(f) || b.width == 0 || b.height == 0) {
        rect[0] = 0, rect[1] = 0, rect[2] = image->m_nWidth, rect[3] = image->m_nHeight;
        return;
    }
    // Clips in 64 bits so that position plus size cannot overflow. A fragment at x = -5, 20 wide,
    // on an image 10 wide gives x0 = 0 and x1 = min(15, 10) = 10, so width 10. One wholly to the
    // right gives a negative difference, which becomes width 0.
    const int64_t x0 = std::max<int64_t>(b.x, 0), y0 = std::max<int64_t>(b.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(b.x) + b.width, image->m_nWidth);
    const int64_t y1 = std::min<int64_t>(int64_t(b.y) + b.height, image->m_nHeight);
    rect[0] = int32_t(x0), rect[1] = int32_t(y0);
    rect[2] = int32_t(std::max<int64_t>(x1 - x0, 0)), rect[3] = int32_t(std::max<int64_t>(y1 - y0, 0));
}
}

// A live tool backed by a plug-in. `data` is the zeroed block in which the plug-in keeps its
// parameters, reached through QvGetDataAddress. `running` is set only around the row loop of
// Execute: it opens the output functions to the plug-in and closes SetParameter.
struct QvInstance : public CZuTool {
    QvPluginTool* plugin = nullptr;
    BYTE* data = nullptr;
    bool running = false;
    bool initialised = false;
    QvRowInsertion rows;

    explicit QvInstance(QvPluginTool* p) : plugin(p) {}
    ~QvInstance() override
    {
        // The order matters: terminate may still ask for the data block, which works only while
        // the instance is in the live set and the block is allocated. An instance whose init
        // failed skips terminate.
        if (initialised) plugin->terminate(plugin, this);
        ForgetInstance(this);
        std::free(data);
    }

    int GetCapsFlags(int kindIndex) override
    {
        return kindIndex == 3 || kindIndex == 4 ? QV_RUN_NEW_IMAGE : QV_RUN_UNSUPPORTED;
    }

    // The host's own parameters, as QvDefSetParameter takes them.
    int SetHostParameter(int id, int element, const void* value)
    {
        // Both ids set the same image in the base class, so one test below serves both.
        if (id == TP_SOURCE_IMAGE) id = TP_IMAGE;
        const int r = CZuTool::SetParameter(id, element, value);
        // The data block gets the bare pointer without a reference of its own; the one held by
        // m_pImage keeps the image alive. QvRegisterTool has checked that a pointer fits at this
        // offset, which stays -1 when the tool declares no such buffer.
        if (r == 0 && id == TP_IMAGE && plugin->sourceOffset >= 0)
            std::memcpy(data + plugin->sourceOffset, &m_pImage, sizeof m_pImage);
        return r;
    }

    int SetParameter(int id, int element, const void* value) override
    {
        if (!value) return QVERR_BAD_VALUE;
        if (running) return QVERR_NOT_READY;
        if (id < 0) {
            // Host parameters go through the plug-in first. It can pass them on to
            // QvDefSetParameter, which ends in SetHostParameter; calling the base class here would
            // hide the change from the plug-in.
            const int r = plugin->setParameter(plugin, this, id, element, value);
            // QV_PARAM_HANDLED is success between plug-in and host; callers of the tool expect 0.
            return r == QV_PARAM_HANDLED ? 0 : r;
        }
        const ToolParamDesc* p = plugin->Param(id);
        if (!p || (p->type != TOOL_PARAM_INT && p->type != TOOL_PARAM_UINT)) return QVERR_BAD_PARAMETER;
        // Only the declared 32-bit value is read; the tool gets a copy of its own.
        BYTE local[QV_VALUE_SIZE] = {};
        std::memcpy(local, value, sizeof(int32_t));
        const int r = plugin->setParameter(plugin, this, id, element, local);
        return r == QV_PARAM_HANDLED ? 0 : r;
    }

    int GetOwnDimension(int number) override { return plugin->Param(number) ? 1 : 0; }

    // Runs the plug-in over the rows of the output rectangle: processBegin, preprocessRow for each
    // row, processEnd. The source image is left alone and the result ends up in m_pOutput.
    int Execute(int, int) override
    {
        if (!m_pImage) return QVERR_NO_IMAGE;
        WA* image = m_pImage;
        if (image->m_nKind != WA_KIND_GREY && image->m_nKind != WA_KIND_RGB) return QVERR_BAD_KIND;
        WA* out = new WA(image->m_nKind, image->m_nWidth, image->m_nHeight, nullptr);
        // The output starts as a copy of the source, so rows or columns the plug-in does not write
        // keep their old pixels.
        WA::Copy(out, WAPOINT{0, 0}, image, WAPOINT{0, 0}, image->m_nWidth, image->m_nHeight, 0);
        out->m_dwResolution = image->m_dwResolution;
        SetOutputImage(out);
        // SetOutputImage took its own reference; this drops the one from creation.
        ReleaseWA(out);

        int32_t rect[4];
        ComputeOutRect(m_pFragment, image, rect);
        running = true;
        int r = plugin->processBegin(plugin, this);
        // The first nonzero result stops the loop, and a failed processBegin means no row is run.
        for (int y = rect[1]; r == 0 && y < rect[1] + rect[3]; ++y) r = plugin->preprocessRow(plugin, this, y);
        // Called after a failure too, so the plug-in can release what it set up for the run.
        plugin->processEnd(plugin, this);
        // Closes an insertion the plug-in left open; otherwise its image reference would stay and
        // the next run could not start one.
        EndRows();
        running = false;
        if (r != 0) {
            // A partly written result is not left for the caller to fetch.
            SetOutputImage(nullptr);
            return r;
        }
        KeepOutsideFragment(image);
        return 0;
    }

    // Pixels the fragment does not select stay as they were in the source.
    void KeepOutsideFragment(const WA* image)
    {
        const FRAGMENT* f = m_pFragment;
        FRGRECT b{};
        if (f) GetFragmentBoundRect(f, &b);
        // Without a fragment, or with an inverted empty one, every pixel is selected and nothing
        // has to be restored. Otherwise the test per pixel is needed because the plug-in writes
        // whole rows of a rectangle, whatever the fragment's shape. For an inverted fragment that
        // rectangle is the whole image.
        if (!f || (IsFrgInverted(f) && (b.width == 0 || b.height == 0))) return;
        const int bpp = image->m_nKind == WA_KIND_RGB ? 3 : 1;
        for (int y = 0; y < image->m_nHeight; ++y) {
            const BYTE* in = image->m_pBits + size_t(y) * size_t(image->m_nRowBytes);
            BYTE* o = m_pOutput->m_pBits + size_t(y) * size_t(image->m_nRowBytes);
            for (int x = 0; x < image->m_nWidth; ++x)
                if (!FrgContains(f, x, y)) std::memcpy(o + x * bpp, in + x * bpp, size_t(bpp));
        }
    }

    void EndRows()
    {
        ReleaseWA(rows.output);
        rows = QvRowInsertion{};
    }
};

namespace {

// Owns the registered plug-in records; the instances are only listed, to check handles, and belong
// to whoever created them.
struct PluginSet {
    std::vector<QvPluginTool*> tools;
    std::set<QvInstance*> instances;
    ~PluginSet()
    {
        for (QvPluginTool* t : tools) delete t;
    }
};

PluginSet& Plugins()
{
    static PluginSet set;
    return set;
}

void ForgetInstance(QvInstance* instance) { Plugins().instances.erase(instance); }

// Looks the pointer up in the set before reading through it, so a stale handle is refused without
// being touched. The tool must also be the one that made the instance.
bool LiveInstance(QVPTOOL tool, QVINST instance)
{
    return tool && instance && Plugins().instances.count(instance) != 0 && instance->plugin == tool;
}

// The maker registered for plug-in tools; `context` is the QvPluginTool. Returns null when memory
// runs out or the plug-in's init reports a nonzero code.
CZuTool* MakeInstance(void* context)
{
    QvPluginTool* p = static_cast<QvPluginTool*>(context);
    QvInstance* inst = new (std::nothrow) QvInstance(p);
    if (!inst) return nullptr;
    inst->data = static_cast<BYTE*>(std::calloc(p->dataSize, 1));
    if (!inst->data) {
        delete inst;
        return nullptr;
    }
    // Must come before init: the plug-in fetches its data block there, and QvGetDataAddress
    // answers only for listed instances.
    Plugins().instances.insert(inst);
    if (p->init(p, inst) != 0) {
        delete inst;
        return nullptr;
    }
    inst->initialised = true;
    return inst;
}

// Finds a function in two steps: the string table gives its name, then dlsym its address. With
// entryBase 100 and offset 3, string 103 is the name looked up. Null when either step fails.
template <class Fn>
Fn Export(const QvPluginTool* p, const ToolDescriptor* d, int offset)
{
    const char* name = p->String(d->entryBase + UINT(offset));
    return name ? reinterpret_cast<Fn>(dlsym(p->library, name)) : nullptr;
}

// Bytes a parameter takes in the data block; 0 marks a type that QvRegisterTool refuses.
int ParamSize(int32_t type)
{
    switch (type) {
    case TOOL_PARAM_INT:
    case TOOL_PARAM_UINT: return 4;
    case TOOL_PARAM_BUFFER: return int(sizeof(WA*));
    default: return 0;
    }
}

// Loads one plug-in file; it stays loaded when it registered a tool.
void LoadPlugin(const std::string& path)
{
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    auto strings = reinterpret_cast<ToolStringTableFn>(dlsym(lib, "ToolStringTable"));
    auto entry = reinterpret_cast<ToolEntryPointFn>(dlsym(lib, "ToolEntryPoint"));
    if (!strings || !entry) {
        dlclose(lib);
        return;
    }
    QvPluginTool* p = new QvPluginTool;
    p->library = lib;
    // Has to be set before the entry point runs, since QvRegisterTool reads the tool's name and
    // its function names from this table.
    p->strings = strings();
    const int r = entry(p);
    // A zero result is not enough: the entry point must also have registered its tool through
    // QvRegisterTool.
    if (r != 0 || !p->registered) {
        delete p;
        dlclose(lib);
        return;
    }
    Plugins().tools.push_back(p);
}

} // namespace

namespace zuapi {
void LoadPlugins()
{
    static bool done = false;
    if (done) return;
    // Set before the work, so a missing or unreadable folder is not tried again later.
    done = true;
    const std::string folder = ProgramFolder();
    if (folder.empty()) return;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        // The length test leaves out a file named just ".zpl".
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".zpl") == 0) names.push_back(n);
    }
    closedir(dir);
    // readdir promises no order; sorting makes the order of registration the same on every start.
    // Upper case comes first: "B.zpl" loads before "a.zpl".
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string path = folder + n;
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) LoadPlugin(path);
    }
}
} // namespace zuapi

// Called by the plug-in from its entry point. Checks the descriptor, resolves the functions and
// only then registers the tool, so a tool that can be found by name has its required functions.
// One record takes one tool.
int QvRegisterTool(QVPTOOL p, const ToolDescriptor* d)
{
    if (!p || p->registered) return QVERR_BAD_HANDLE;
    if (!d || d->version != TOOL_DESCRIPTOR_VERSION || !d->params) return QVERR_BAD_DESCRIPTOR;
    const char* name = p->String(d->nameString);
    // Only the low 16 bits count: 0x10010 gives 16 bytes. A size that comes to 0 is refused below.
    p->dataSize = d->dataSize & 0xFFFF;
    if (!name || !*name || p->dataSize == 0) return QVERR_BAD_DESCRIPTOR;
    p->name = name;
    for (const ToolParamDesc* const* q = d->params; *q; ++q) {
        const ToolParamDesc& desc = **q;
        const int size = ParamSize(desc.type);
        // Each parameter must lie wholly inside the data block. With 16 bytes, a 4-byte integer at
        // offset 12 fits (12 + 4 = 16), while one at 13 is refused.
        if (size == 0 || desc.count != 1 || desc.offset < 0 || size_t(desc.offset) + size_t(size) > p->dataSize)
            return QVERR_BAD_DESCRIPTOR;
        if (desc.id == TP_SOURCE_IMAGE && desc.type == TOOL_PARAM_BUFFER) p->sourceOffset = desc.offset;
        p->params.push_back(desc);
    }
    p->init = Export<ToolInitFn>(p, d, TOOL_EXPORT_INIT);
    p->terminate = Export<ToolInitFn>(p, d, TOOL_EXPORT_TERMINATE);
    p->setParameter = Export<ToolSetParameterFn>(p, d, TOOL_EXPORT_SET_PARAMETER);
    p->processBegin = Export<ToolInitFn>(p, d, TOOL_EXPORT_PROCESS_BEGIN);
    p->preprocessRow = Export<ToolPreprocessRowFn>(p, d, TOOL_EXPORT_PREPROCESS_ROW);
    p->processEnd = Export<ToolInitFn>(p, d, TOOL_EXPORT_PROCESS_END);
    p->help = Export<ToolHelpFn>(p, d, TOOL_EXPORT_HELP);
    // The help function is the only one that may be missing.
    if (!p->init || !p->terminate || !p->setParameter || !p->processBegin || !p->preprocessRow || !p->processEnd)
        return QVERR_BAD_DESCRIPTOR;
    const int r = RegisterTool(p->name, MakeInstance, p, false);
    if (r == 0) p->registered = true;
    return r;
}

void* QvGetDataAddress(QVPTOOL tool, QVINST instance)
{
    return LiveInstance(tool, instance) ? instance->data : nullptr;
}

// Reads from the site being served, and gives `def` when an argument is null or the site has no
// such callback.
int QvGetProfileInt(QVPTOOL tool, const char* section, const char* key, int def)
{
    ToolHostSite* site = CurrentSite();
    auto fn = reinterpret_cast<SiteGetProfileIntFn>(SiteCallback(site, 9, 4));
    if (!tool || !section || !key || !fn) return def;
    return fn(site, section, key, def);
}

int QvWriteProfileInt(QVPTOOL tool, const char* section, const char* key, int value)
{
    ToolHostSite* site = CurrentSite();
    auto fn = reinterpret_cast<SiteWriteProfileIntFn>(SiteCallback(site, 9, 6));
    if (!tool || !section || !key || !fn) return 0;
    return fn(site, section, key, value);
}

int QvDefSetParameter(QVPTOOL tool, QVINST instance, int id, int element, const void* value)
{
    if (!LiveInstance(tool, instance)) return QVERR_BAD_HANDLE;
    // The tool's own parameters are left to the plug-in; 0 rather than QV_PARAM_HANDLED says
    // nothing was done here.
    if (id >= 0) return 0;
    const int r = instance->SetHostParameter(id, element, value);
    return r != 0 ? r : QV_PARAM_HANDLED;
}

int QvGetPaneIDShift(QVPTOOL, QVPANE) { return 0; }

// Available only during a run. The caller gets a reference of its own and must release it.
int QvGetOutWA(QVPTOOL tool, QVINST instance, WA** image)
{
    if (!image) return QVERR_BAD_VALUE;
    *image = nullptr;
    if (!LiveInstance(tool, instance)) return QVERR_BAD_HANDLE;
    if (!instance->running || !instance->m_pOutput) return QVERR_NOT_READY;
    AddRefWA(instance->m_pOutput);
    *image = instance->m_pOutput;
    return 0;
}

int QvGetOutFrg(QVPTOOL tool, QVINST instance, FRAGMENT** fragment)
{
    if (!fragment) return QVERR_BAD_VALUE;
    *fragment = nullptr;
    if (!LiveInstance(tool, instance)) return QVERR_BAD_HANDLE;
    if (!instance->running) return QVERR_NOT_READY;
    return instance->CZuTool::GetOutFrg(fragment);
}

int QvGetOutRect(QVPTOOL tool, const FRAGMENT* fragment, const WA* image, int32_t rect[4], int)
{
    if (!tool || !image || !rect) return QVERR_BAD_VALUE;
    ComputeOutRect(fragment, image, rect);
    return 0;
}

// Opens the output for row writing, one insertion at a time. The rectangle is fixed here and the
// image gets an extra reference, both kept until EndRows. `rowLength` receives the full image
// width, not that of the rectangle.
QVROWS QvInitInsertProcessedRow(QVPTOOL tool, QVINST instance, int* rowLength)
{
    if (!LiveInstance(tool, instance) || !instance->running || !instance->m_pOutput || instance->rows.active)
        return nullptr;
    QvRowInsertion& rows = instance->rows;
    rows.active = true;
    rows.output = instance->m_pOutput;
    AddRefWA(rows.output);
    ComputeOutRect(instance->m_pFragment, rows.output, rows.rect);
    if (rowLength) *rowLength = rows.output->m_nWidth;
    return &rows;
}

// `row` counts from the top of the image, while `pixels` starts at the rectangle's left edge and
// needs at least its width in entries. For a rectangle {10, 20, 5, 3}, rows 20 to 22 are accepted
// and pixels 0 to 4 land in columns 10 to 14.
int QvInsertProcessedRow(QVPTOOL tool, QVINST instance, int row, const DWORD* pixels, QVROWS rows)
{
    if (!LiveInstance(tool, instance) || rows != &instance->rows || !rows->active) return QVERR_NOT_READY;
    if (!pixels) return QVERR_BAD_VALUE;
    if (row < rows->rect[1] || row >= rows->rect[1] + rows->rect[3]) return QVERR_BAD_PARAMETER;
    WA* out = rows->output;
    BYTE* o = out->m_pBits + size_t(row) * size_t(out->m_nRowBytes);
    const int x0 = rows->rect[0], n = rows->rect[2];
    if (out->m_nKind == WA_KIND_RGB) {
        for (int i = 0; i < n; ++i) {
            BYTE* p = o + size_t(x0 + i) * 3;
            // The lowest byte goes first: 0x00112233 is stored as 33 22 11, and the top byte is
            // dropped. Grey images take the lowest byte alone.
            p[0] = BYTE(pixels[i]);
            p[1] = BYTE(pixels[i] >> 8);
            p[2] = BYTE(pixels[i] >> 16);
        }
    } else {
        for (int i = 0; i < n; ++i) o[x0 + i] = BYTE(pixels[i]);
    }
    return 0;
}

void QvEndInsertProcessedRow(QVPTOOL tool, QVINST instance, QVROWS rows)
{
    if (LiveInstance(tool, instance) && rows == &instance->rows) instance->EndRows();
}

// Null when the current site does not offer the callback.
void* QvGetMainWnd(QVPTOOL)
{
    ToolHostSite* site = CurrentSite();
    auto fn = reinterpret_cast<SiteHandleFn>(SiteCallback(site, 1, 2));
    return fn ? fn(site) : nullptr;
}

void* QvGetActiveOLEFrameWnd(QVPTOOL)
{
    ToolHostSite* site = CurrentSite();
    auto fn = reinterpret_cast<SiteHandleFn>(SiteCallback(site, 1, 3));
    return fn ? fn(site) : nullptr;
}
