#pragma once
// The transition tools, one per module of the program folder, in the byte order of the
// modules' paths: a tool's position is its index in the palette, in drags and in files.
// The application owns one and installs it; transitions find their tools through it.
#include <memory>
#include <vector>

#include "platform/framework/String.h"
#include "transitions/TransitionTool.h"

// Why a module file gave no tool, or a tool that renders nothing.
struct TransitionLoadProblem {
    CString path;
    CString reason;
};

class CTransitionToolList {
public:
    CTransitionToolList() = default;
    // Deletes the tools; uninstalls itself when installed. Modules stay loaded.
    ~CTransitionToolList();
    CTransitionToolList(const CTransitionToolList&) = delete;
    CTransitionToolList& operator=(const CTransitionToolList&) = delete;

    // The modules of `folder` (the program folder by default) become tools.
    void LoadTransitionModules(const CString& folder = CString());
    // The full paths of the regular files of `folder` whose names end in "frt" in any
    // letter case, sorted byte-wise.
    static void FindTransitionModuleFiles(std::vector<CString>& paths, const CString& folder = CString());
    // One tool per module that loads, has "GetParams" and declares a name that no
    // earlier tool has; every other file goes into the load report.
    void CreateTransitionTools(const std::vector<CString>& paths);

    // The first tool whose name equals `name` without regard to case, or none.
    CTransitionTool* FindTransitionTool(const CString& name) const;
    // The tool at `index`, or none outside 0..count - 1.
    CTransitionTool* GetTransitionTool(int index) const;
    int GetCount() const { return int(m_transitionTools.size()); }
    // Appends a tool the list then owns.
    void Add(std::unique_ptr<CTransitionTool> tool) { m_transitionTools.push_back(std::move(tool)); }

    const std::vector<TransitionLoadProblem>& GetLoadReport() const { return m_report; }
    // The report as lines "path: reason", for showing once at start-up; empty when
    // every module loaded.
    CString FormatLoadReport() const;

    std::vector<std::unique_ptr<CTransitionTool>> m_transitionTools;

private:
    void Report(const CString& path, const CString& reason) { m_report.push_back({path, reason}); }

    std::vector<TransitionLoadProblem> m_report;
};

// The list transitions use; the caller keeps ownership, null removes it.
void SetTransitionToolList(CTransitionToolList* list);
CTransitionToolList* GetTransitionToolList();
// Lookups over the installed list; none without one.
CTransitionTool* FindTransitionTool(const CString& name);
CTransitionTool* GetTransitionTool(int index);
