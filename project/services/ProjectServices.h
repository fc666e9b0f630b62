#pragma once
// The windows and system services the project model reaches, installed by the
// application (or by a test) and null until then. Message boxes and questions go
// through the framework's prompter (AfxMessageBox).
#include "project/services/ApplicationState.h"
#include "project/services/Clock.h"
#include "project/services/DialogFactory.h"
#include "project/services/MainFrameServices.h"
#include "project/services/ProgressServices.h"
#include "project/services/Shell.h"

struct ProjectServices {
    IMainFrameServices* mainFrame;
    IStripViewProgress* stripProgress;
    INavigatorProgress* navigatorProgress;
    IProcessingDialog* processing;
    IDialogFactory* dialogs;
    IClock* clock;
    IShell* shell;
    // The application; installing one also installs its transition tools.
    CApplicationState* app = nullptr;
};

// The installed services; every entry is non-null (null implementations and the
// system clock by default).
const ProjectServices& GetProjectServices();
// Installs `services`; null entries take the defaults. The caller keeps ownership.
void SetProjectServices(const ProjectServices& services);

// Installs services for its lifetime and restores the previous ones afterwards.
class CProjectServicesScope {
public:
    explicit CProjectServicesScope(const ProjectServices& services);
    ~CProjectServicesScope();
    CProjectServicesScope(const CProjectServicesScope&) = delete;
    CProjectServicesScope& operator=(const CProjectServicesScope&) = delete;

private:
    ProjectServices m_previous;
    bool m_bInstalledTools;
    CTransitionToolList* m_pPreviousTools;
};
