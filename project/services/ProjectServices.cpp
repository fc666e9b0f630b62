/*
 * Holds one process-wide table of service pointers. Installing a table replaces every entry,
 * filling gaps from the defaults and not from the table before it. A scope saves the table and,
 * when it brings an application, later restores the transition tool list too, so nested scopes
 * must end in reverse order.
 */
#include "project/services/ProjectServices.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {
CNullMainFrameServices g_nullMainFrame;
CNullStripViewProgress g_nullStripProgress;
CNullNavigatorProgress g_nullNavigator;
CNullProcessingDialog g_nullProcessing;
CNullDialogFactory g_nullDialogs;
CSystemClock g_systemClock;
CNullShell g_nullShell;
// Without an application: no presets, no custom transitions, auto-play off, clips
// placed by hand.
CApplicationState& NullApp()
{
    // Function-local, so it exists when g_services is initialised; the settings below are
    // reapplied on every Defaults() call.
    static CApplicationState app;
    app.m_bAutoPlay = FALSE;
    app.m_insertPreferences.useAutoInsert = 0;
    return app;
}

ProjectServices Defaults()
{
    return {&g_nullMainFrame, &g_nullStripProgress, &g_nullNavigator, &g_nullProcessing,
            &g_nullDialogs,   &g_systemClock,       &g_nullShell, &NullApp()};
}

ProjectServices g_services = Defaults();

template <typename T>
T* Or(T* given, T* fallback)
{
    return given ? given : fallback;
}
}

const ProjectServices& GetProjectServices() { return g_services; }

void SetProjectServices(const ProjectServices& s)
{
    const ProjectServices d = Defaults();
    g_services = {Or(s.mainFrame, d.mainFrame),       Or(s.stripProgress, d.stripProgress),
                  Or(s.navigatorProgress, d.navigatorProgress), Or(s.processing, d.processing),
                  Or(s.dialogs, d.dialogs),           Or(s.clock, d.clock),
                  Or(s.shell, d.shell),               Or(s.app, d.app)};
    // Tests the given pointer, not the filled-in one: without an application the current tool list
    // stays.
    if (s.app) SetTransitionToolList(&s.app->m_transitionTools);
}

CProjectServicesScope::CProjectServicesScope(const ProjectServices& services)
    : m_previous(g_services), m_bInstalledTools(services.app != nullptr), m_pPreviousTools(GetTransitionToolList())
{
    SetProjectServices(services);
}

CProjectServicesScope::~CProjectServicesScope()
{
    // Assigned directly, because SetProjectServices would also install the previous application's
    // tools.
    g_services = m_previous;
    if (m_bInstalledTools) SetTransitionToolList(m_pPreviousTools);
}

DWORD CSystemClock::GetTickCount()
{
    using namespace std::chrono;
    // The cut to 32 bits wraps after about 49.7 days; unsigned differences survive one wrap.
    return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalTime CSystemClock::GetLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_sec, tm.tm_min, tm.tm_mday};
}

void CSystemClock::Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
