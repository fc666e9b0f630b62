// The editor's window on the offscreen platform: one update pass over every action
// with a project open, and a whole start-up followed by shut-down.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/FrelApp.h"
#include "platform/framework/DocManager.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/services/ProjectServices.h"
#include "ui/app/WidgetWindows.h"
#include <QPushButton>

#include "ui/commands/ActionRegistry.h"
#include "ui/dialogs/HelpDialog.h"
#include "ui/frames/MainFrame.h"
#include "ui/services/WidgetDialogFactory.h"

namespace {
// A data folder of its own, removed at the end.
struct BenchData {
    BenchData()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frelbenchXXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // writable buffer.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
        // Has to come before the editor starts. The benchmarks therefore declare this object ahead
        // of the editor, which also makes the folder outlive it.
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~BenchData() { std::filesystem::remove_all(path); }
    std::string path;
};

// One application object serves both benchmarks, since Qt allows only one at a time. The name and
// argument array are static because the application goes on referring to them.
QApplication& Qt()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The order of the members matters: windows takes a reference to app, and scope, declared last, is
// destroyed first, while the windows and dialogs it refers to still exist.
struct Editor {
    Editor()
    {
        // Starts from the current services and replaces two of them; the others stay as they were.
        ProjectServices services = GetProjectServices();
        services.mainFrame = &windows;
        services.dialogs = &dialogs;
        scope = std::make_unique<CProjectServicesScope>(services);
        app.SetWindows(&windows);
    }
    CFrelApp app;
    CWidgetWindows windows{app};
    CWidgetDialogFactory dialogs;
    std::unique_ptr<CProjectServicesScope> scope;
};

void BM_UpdatePassWithAProjectOpen(benchmark::State& state)
{
    Qt();
    BenchData data;
    CScriptedPrompter prompter;
    Editor editor;
    if (!editor.app.InitInstance()) std::abort();
    CMainFrame& frame = *editor.windows.GetMainFrame();
    // The new project's general properties: OK.
    CHelpDialog::SetModalRunner([](CHelpDialog& d) {
        d.Control<QPushButton>(IDOK)->click();
        return d.result() == IDOK ? IDOK : IDCANCEL;
    });
    frame.Actions().Execute(ID_FILE_NEW);
    CHelpDialog::SetModalRunner(nullptr);
    // Without an open document the pass would measure another state of the actions, so the run
    // ends here.
    if (!frame.GetActiveDocument()) std::abort();
    for (auto _ : state) frame.UpdateCommands();
    // The number of actions lets the time of a pass be read as a time per action.
    state.counters["actions"] = double(frame.Actions().Actions().size());
    editor.app.GetDocManager().CloseAllDocuments();
    editor.app.ExitInstance();
}
BENCHMARK(BM_UpdatePassWithAProjectOpen)->Unit(benchmark::kMicrosecond);

// Building and destroying the editor are part of the measured time. The application object, the
// data folder and the prompter are made once, outside the loop.
void BM_StartUpAndShutDown(benchmark::State& state)
{
    Qt();
    BenchData data;
    CScriptedPrompter prompter;
    for (auto _ : state) {
        Editor editor;
        if (!editor.app.InitInstance()) std::abort();
        editor.windows.GetMainFrame()->close();
        editor.app.ExitInstance();
    }
}
BENCHMARK(BM_StartUpAndShutDown)->Unit(benchmark::kMillisecond);
}
