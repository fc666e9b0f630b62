#pragma once
// The host's inner state: the tool registry, the live tools and the error state of each site.
// Everything here runs on the program's user-interface thread.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lib/Zuapi/ZuapiTool.h"

namespace zuapi {

struct ToolRegistration {
    std::string name;
    ZuToolMaker maker = nullptr;
    void* context = nullptr;
    int number = 0;
    bool removable = false; // registered by QvRegisterHostTool
};

struct SiteState {
    int error = 0;
    std::string text;
    int freeze = 0;
};

// Tool names are compared byte for byte.
const ToolRegistration* FindTool(const std::string& name);
int RegisterTool(const std::string& name, ZuToolMaker maker, void* context, bool removable);
int UnregisterTool(const std::string& name);

// Live tool instances, so that a stale handle is refused rather than used.
void AddLiveTool(CZuTool* tool);
bool IsLiveTool(CZuTool* tool);
void RemoveLiveTool(CZuTool* tool);

SiteState& StateOf(ToolHostSite* site);
// Records a nonzero code unless the site's errors are frozen; returns the code.
int RecordError(ToolHostSite* site, int code);

// The site whose call is being served (plug-in side calls have no site of their own);
// else the site last initialised; else none.
ToolHostSite* CurrentSite();
void SetInitialisedSite(ToolHostSite* site);

class CSiteScope {
public:
    explicit CSiteScope(ToolHostSite* site);
    ~CSiteScope();
    CSiteScope(const CSiteScope&) = delete;
    CSiteScope& operator=(const CSiteScope&) = delete;

private:
    ToolHostSite* m_previous;
};

// A callback of the site, or none when the site does not offer it.
ToolCallback SiteCallback(ToolHostSite* site, int table, int entry);

// Registers the host's own tools and "#Insert_Tool" (once).
void RegisterBuiltInTools();
// Loads the plug-ins of the program folder (once per process).
void LoadPlugins();
// The folder of the running executable, ending in '/'.
std::string ProgramFolder();

// Parses a default value string against a value template into the ints the host's tools
// take ("%d" and "%c" one each, "%p" two, "%r" four). Missing values give 0.
std::vector<int> ParseDefaultValues(const char* valueTemplate, const char* values, std::vector<char>* kinds,
                                    std::vector<int>* firsts);

} // namespace zuapi
