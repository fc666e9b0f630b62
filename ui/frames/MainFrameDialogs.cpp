// The main window's dialog commands, "Interface colors..." and "Preview...".
#include "app/FrelApp.h"
#include "platform/win/Folders.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "ui/dialogs/ColorPropertiesDlg.h"
#include "ui/frames/MainFrame.h"

namespace {
constexpr UINT kCmdInterfaceColors = 32910;
constexpr UINT kCmdPreviewOptions = 32841;
// The preview frame size when no project is active.
constexpr CSize kNoProjectFrame{640, 480};
}

// Both handlers capture `this` and read the application, the services and the active document when
// the command runs, not when it is registered.
void CMainFrame::AddDialogCommands()
{
    m_commands.AddCommand(kCmdInterfaceColors, [this] {
        CColorPropertiesDlg dlg(m_app.m_colors, [this] { ApplyInterfaceColors(); }, GetDataFolder() + "frel.cs");
        dlg.m_nAdaptive = m_app.m_colors.m_bAdaptColors ? 1 : 0;
        dlg.DoModal();
    });
    m_commands.AddCommand(kCmdPreviewOptions, [this] {
        const ProjectServices& s = GetProjectServices();
        // Null both with no active document and with one of another type; the request then uses
        // 640 x 480 and no document is notified.
        auto* doc = dynamic_cast<CFrelDoc*>(GetActiveDocument());
        // The dialog edits this local copy, so when it returns false nothing has been stored.
        PreviewSettings settings = s.mainFrame->GetPreviewSettings();
        PreviewOptionsRequest request{&settings, doc ? doc->GetFrameSize() : kNoProjectFrame};
        if (!s.dialogs->RunPreviewOptions(request)) return;
        // Stored before the document is told, so a document that reads the settings back gets the
        // new ones.
        s.mainFrame->SetPreviewSettings(settings);
        if (doc) doc->OnPreviewSettingsChanged();
    });
}
