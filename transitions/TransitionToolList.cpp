/*
 * Turns module files into transition tools and looks them up by name or index. Loading lists the
 * matching files of a folder, sorts them, and makes a tool of each one that passes the checks;
 * problems are collected in a report instead of stopping the load. One list at a time can be
 * installed in a file-wide pointer, which the free functions at the end consult.
 */
#include "transitions/TransitionToolList.h"

#include <cstring>

#include "media/FileListSort.h"
#include "platform/win/FolderListing.h"
#include "platform/win/Folders.h"
#include "transitions/TransitionModule.h"

namespace {
// Not owned: the destructor of the installed list clears it.
CTransitionToolList* g_list = nullptr;

// The last three characters, lower-cased, are "frt"; shorter names compare whole.
bool IsModuleName(const CString& name)
{
    // No dot is required: "Wipe.FRT" and "wipefrt" both pass.
    const CString tail = AsciiLower(name.size() > 3 ? name.substr(name.size() - 3) : name);
    return tail == "frt";
}
}

CTransitionToolList::~CTransitionToolList()
{
    // Destroying a list that is not installed leaves the installed one in place.
    if (g_list == this) g_list = nullptr;
}

void CTransitionToolList::LoadTransitionModules(const CString& folder)
{
    std::vector<CString> paths;
    FindTransitionModuleFiles(paths, folder);
    CreateTransitionTools(paths);
}

void CTransitionToolList::FindTransitionModuleFiles(std::vector<CString>& paths, const CString& folder)
{
    CString base = folder.empty() ? GetProgramFolder() : folder;
    // An empty base gets no slash, which would turn it into the root folder.
    if (!base.empty() && base.back() != '/') base += '/';
    for (const FolderEntry& e : ListFolder(base))
        if (e.regular && IsModuleName(e.name)) paths.push_back(base + e.name);
    // Sorts the whole vector, including paths the caller had already put in; this order decides
    // tool indexes and which of two equal names wins.
    SortFileList(paths, FILESORT_NAME, FALSE);
}

void CTransitionToolList::CreateTransitionTools(const std::vector<CString>& paths)
{
    for (const CString& path : paths) {
        CString error;
        HMODULE module = LoadLibrary(path, &error);
        if (!module) {
            Report(path, "does not load (" + error + ")");
            continue;
        }
        const auto getParams = reinterpret_cast<TransitionGetParamsFn>(GetProcAddress(module, kGetParamsExport));
        if (!getParams) {
            Report(path, "has no \"GetParams\"");
            continue;
        }
        TransitionParamBlock block;
        std::memset(&block, 0, sizeof block);
        getParams(&block);
        auto tool = std::make_unique<CTransitionTool>(module, block);
        if (tool->GetName().empty()) {
            Report(path, "declares no name");
            continue;
        }
        // The comparison ignores case, so "wipe" is refused after "Wipe"; tools from earlier calls
        // count too.
        if (const CTransitionTool* earlier = FindTransitionTool(tool->GetName())) {
            Report(path, "declares \"" + tool->GetName() + "\", the name of an earlier tool (\"" + earlier->GetName() +
                             "\")");
            continue;
        }
        // Only reported: the tool is still added and takes an index.
        if (!GetProcAddress(module, kExecuteExport)) Report(path, "has no \"Execute\": \"" + tool->GetName() +
                                                                     "\" renders nothing");
        m_transitionTools.push_back(std::move(tool));
    }
}

CTransitionTool* CTransitionToolList::FindTransitionTool(const CString& name) const
{
    for (const auto& tool : m_transitionTools)
        if (CompareNoCase(tool->GetName(), name) == 0) return tool.get();
    return nullptr;
}

CTransitionTool* CTransitionToolList::GetTransitionTool(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_transitionTools[size_t(index)].get();
}

CString CTransitionToolList::FormatLoadReport() const
{
    CString text;
    for (const TransitionLoadProblem& p : m_report) text += p.path + ": " + p.reason + "\n";
    return text;
}

void SetTransitionToolList(CTransitionToolList* list) { g_list = list; }
CTransitionToolList* GetTransitionToolList() { return g_list; }

CTransitionTool* FindTransitionTool(const CString& name) { return g_list ? g_list->FindTransitionTool(name) : nullptr; }
CTransitionTool* GetTransitionTool(int index) { return g_list ? g_list->GetTransitionTool(index) : nullptr; }
