/*
 * Runs each request as a modal dialog over the active window and reports whether it ended with
 * IDOK. The preset name and preview options are edited apart from the request and written back
 * only on OK; the other dialogs are handed the caller's objects directly.
 */
#include "ui/services/WidgetDialogFactory.h"

#include <QApplication>

#include "project/services/ProjectServices.h"
#include "ui/dialogs/GeneralPropertiesDlg.h"
#include "ui/dialogs/PresetNameDlg.h"
#include "ui/dialogs/PresetsDlg.h"
#include "ui/dialogs/PreviewOptionsDlg.h"
#include "ui/dialogs/RecoverDlg.h"

namespace {
// Over the window in front, as the platform's dialogs open.
QWidget* Owner() { return QApplication::activeWindow(); }
}

BOOL CWidgetDialogFactory::RunGeneralProperties(GeneralPropertiesRequest& request)
{
    // Borrowed pointers: the presets stay owned by the application state and must not be removed
    // while the dialog runs. The list stays empty when presets are not asked for or there is no
    // application state.
    std::vector<const CPreset*> presets;
    if (request.withPresets)
        if (CApplicationState* app = GetProjectServices().app)
            for (const auto& preset : app->m_presets) presets.push_back(preset.get());
    CGeneralPropertiesDlg dlg(request, presets, Owner());
    return dlg.DoModal() == IDOK;
}

BOOL CWidgetDialogFactory::RunPresetName(PresetNameRequest& request)
{
    CPresetNameDlg dlg(Owner());
    dlg.m_strName = request.name;
    dlg.m_strDescription = request.description;
    // Leaving here on cancel keeps the request's name and description as they were.
    if (dlg.DoModal() != IDOK) return FALSE;
    request.name = dlg.m_strName;
    request.description = dlg.m_strDescription;
    return TRUE;
}

BOOL CWidgetDialogFactory::RunPreviewOptions(PreviewOptionsRequest& request)
{
    // Without settings there is nothing to edit, and the caller sees the same result as a cancel.
    if (!request.settings) return FALSE;
    // The compressor and sound buttons edit at once: a copy keeps Cancel harmless.
    PreviewSettings edited = *request.settings;
    CPreviewOptionsDlg dlg(&edited, request.frame, Owner());
    if (dlg.DoModal() != IDOK) return FALSE;
    *request.settings = edited;
    return TRUE;
}

BOOL CWidgetDialogFactory::RunPresets(PresetsRequest& request)
{
    // Both pointers are needed; if either is null no dialog opens.
    if (!request.current || !request.presets) return FALSE;
    CPresetsDlg dlg(request.current, request.presets, Owner());
    return dlg.DoModal() == IDOK;
}

BOOL CWidgetDialogFactory::RunRecoverProjects(std::vector<CString>& chosen)
{
    CRecoverDlg dialog(chosen, Owner());
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}
