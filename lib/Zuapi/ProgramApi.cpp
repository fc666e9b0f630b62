// The program side of the host: every call names its site and a live tool.
#include <algorithm>
#include <cstring>
#include <new>

#include "lib/Zuapi/HostState.h"

using namespace zuapi;

namespace {
// Runs one call into a tool, turning an exception into an error code and recording failures.
template <class F>
int Guarded(ToolHostSite* site, QVTOOL tool, F&& call)
{
    // Without a site there is nowhere to record the error, so it is only returned.
    if (!site) return QVERR_BAD_HANDLE;
    if (!IsLiveTool(tool)) return RecordError(site, QVERR_BAD_HANDLE);
    // While the call runs, this site is the current one, so a plug-in asking for profile values or
    // windows reaches the site that made the call.
    CSiteScope scope(site);
    int r;
    try {
        r = call();
    } catch (const std::bad_alloc&) {
        r = QVERR_NO_MEMORY;
    } catch (...) {
        // Exceptions stop here, so callers of these functions see only codes. RecordError hands
        // the code back even when the site's errors are frozen.
        r = QVERR_BAD_VALUE;
    }
    return RecordError(site, r);
}

// Every slot of the site's table list must be filled and of version 1; a single missing table
// refuses the whole site.
bool ValidSite(const ToolHostSite* site)
{
    if (!site || site->version != 1) return false;
    for (const ToolCallbackDesc* d : site->tables)
        if (!d || !d->table || d->version != 1) return false;
    return true;
}
}

int QvInitSitePrivateData(ToolHostSite* site)
{
    if (!ValidSite(site)) return QVERR_BAD_HANDLE;
    // Starts the site afresh, which also clears a freeze left from an earlier initialisation.
    StateOf(site) = SiteState{};
    SetInitialisedSite(site);
    CSiteScope scope(site);
    RegisterBuiltInTools();
    // Runs after the site has become current, since entry points run in here may call back into
    // it, and after the built-in tools, which are therefore registered first.
    LoadPlugins();
    return 0;
}

QVTOOL QvCreateTool(ToolHostSite* site, const char* name)
{
    if (!site || !name) return nullptr;
    SiteState& state = StateOf(site);
    // Cleared even while errors are frozen. An unknown name then returns null with the error still
    // 0, whereas a maker that fails or throws leaves QVERR_NO_MEMORY, unless frozen.
    state.error = 0;
    state.text.clear();
    const ToolRegistration* reg = FindTool(name);
    if (!reg) return nullptr;
    CSiteScope scope(site);
    CZuTool* tool = nullptr;
    try {
        tool = reg->maker(reg->context);
    } catch (...) {
        tool = nullptr;
    }
    if (!tool) {
        RecordError(site, QVERR_NO_MEMORY);
        return nullptr;
    }
    // From here on the handle passes IsLiveTool; without this, calls through Guarded would refuse
    // it.
    AddLiveTool(tool);
    return tool;
}

int QvDeleteTool(ToolHostSite* site, QVTOOL tool)
{
    return Guarded(site, tool, [&] {
        // Taken off the live list before it is destroyed, so the handle is already refused if the
        // destructor leads to another call with it.
        RemoveLiveTool(tool);
        delete tool;
        return 0;
    });
}

int QvGetCapsFlags(ToolHostSite* site, QVTOOL tool, int kindIndex)
{
    // Failures give the answer "unsupported" and record no error.
    if (!site || !IsLiveTool(tool) || kindIndex < 0 || kindIndex > 4) return QV_RUN_UNSUPPORTED;
    CSiteScope scope(site);
    return tool->GetCapsFlags(kindIndex);
}

int QvSetParameter(ToolHostSite* site, QVTOOL tool, int id, int element, const void* value)
{
    return Guarded(site, tool, [&] { return tool->SetParameter(id, element, value); });
}

int QvGetParameter(ToolHostSite* site, QVTOOL tool, int id, int element, void* value)
{
    return Guarded(site, tool, [&] { return tool->GetParameter(id, element, value); });
}

int QvGetParamDimension(ToolHostSite* site, QVTOOL tool, int id)
{
    if (!site || !IsLiveTool(tool)) return 0;
    CSiteScope scope(site);
    return tool->GetParamDimension(id);
}

int QvToolExecute(ToolHostSite* site, QVTOOL tool, int mode, int flags)
{
    return Guarded(site, tool, [&] { return tool->Execute(mode, flags); });
}

int QvGetOutFrg(ToolHostSite* site, QVTOOL tool, FRAGMENT** fragment)
{
    // Cleared first, so the caller finds null even when the site or the tool is refused.
    if (fragment) *fragment = nullptr;
    return Guarded(site, tool, [&] { return tool->GetOutFrg(fragment); });
}

void QvFreezeError(ToolHostSite* site)
{
    if (site) ++StateOf(site).freeze;
}

void QvUnfreezeError(ToolHostSite* site)
{
    // Freezes nest: two calls to QvFreezeError need two of these. The count does not go below 0.
    if (site && StateOf(site).freeze > 0) --StateOf(site).freeze;
}

int QvGetRegToolIDNumber(ToolHostSite* site, const char* name)
{
    if (!site || !name) return 0;
    const ToolRegistration* reg = FindTool(name);
    return reg ? reg->number : 0;
}

int QvSetErrorString(ToolHostSite* site, int code, const char* text)
{
    if (!site) return QVERR_BAD_HANDLE;
    SiteState& state = StateOf(site);
    // The text is frozen together with the code, so the two stay a pair. Text beyond 255 bytes is
    // cut off, and null clears it.
    if (state.freeze == 0) {
        state.text = text ? std::string(text).substr(0, 255) : std::string();
        RecordError(site, code);
    }
    return 0;
}

int QvGetRecordedError(ToolHostSite* site, char* text, int size)
{
    if (!site) return 0;
    const SiteState& state = StateOf(site);
    if (text && size > 0) {
        // Leaves room for the terminator: with size 4, "abcdef" comes out as "abc". Reading does
        // not clear the error.
        const size_t n = std::min(state.text.size(), size_t(size - 1));
        std::memcpy(text, state.text.data(), n);
        text[n] = '\0';
    }
    return state.error;
}

int QvRegisterHostTool(const char* name, ZuToolMaker maker, void* context)
{
    if (!name) return QVERR_BAD_VALUE;
    // Keeps the built-in tools first in the registry even when this is called before a site is
    // initialised.
    RegisterBuiltInTools();
    return RegisterTool(name, maker, context, true);
}

int QvUnregisterHostTool(const char* name)
{
    if (!name) return QVERR_BAD_PARAMETER;
    return UnregisterTool(name);
}
