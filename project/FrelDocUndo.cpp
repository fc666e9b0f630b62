// The Undo and Redo commands and the document's command table.
#include "platform/framework/ArchiveException.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"

// The handlers hold a bare `this`, so they must not be called once the document is gone. Undo and
// Redo are enabled by the counts of the same m_undo that UndoOrRedo works on.
void CFrelDoc::RegisterCommands()
{
    AddCommand(kCmdFileSave, [this] { OnFileSave(); });
    AddCommand(kCmdFileSaveAs, [this] { OnFileSaveAs(); });
    AddCommand(kCmdEditUndo, [this] { OnEditUndo(); }, [this](CCmdUI& ui) { ui.Enable(m_undo.GetUndoCount() > 0); });
    AddCommand(kCmdEditRedo, [this] { OnEditRedo(); }, [this](CCmdUI& ui) { ui.Enable(m_undo.GetRedoCount() > 0); });
    RegisterEditingCommands();
    RegisterClipboardCommands();
    RegisterInsertCommands();
    RegisterDialogCommands();
    RegisterWindowCommands();
    RegisterClipCommands();
}

void CFrelDoc::UndoOrRedo(BOOL undo)
{
    // How the timeline is scaled and times are written is not part of an edit.
    const int framesPerCell = m_nFramesPerCell, rulerUnit = m_nRulerUnit, timeUnits = m_nTimeUnits;
    try {
        if (undo) m_undo.Undo(this);
        else m_undo.Redo(this);
    } catch (CException* e) {
        // The text is taken before Delete, which ends the exception object.
        CString text = e->GetErrorMessage();
        e->Delete();
        AfxMessageBox((undo ? "Cannot undo: " : "Cannot redo: ") + text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Put back before the views are updated, so they draw at the scale the user had.
    m_nFramesPerCell = framesPerCell;
    m_nRulerUnit = rulerUnit;
    m_nTimeUnits = timeUnits;
    UpdateAllViews(nullptr, kHintAll);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
}
