#pragma once
// What the application asks of its windows; ui/ fills it, so start-up, shut-down
// and the document commands also run without any.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CDocTemplate;
class CDocument;

class IAppWindows {
public:
    virtual ~IAppWindows() = default;
    // Makes the main window; FALSE ends start-up.
    virtual BOOL CreateMainFrame() = 0;
    // Makes and shows a window of `tmpl` for `doc`.
    virtual BOOL CreateDocumentFrame(CDocTemplate& tmpl, CDocument& doc) = 0;
    // Closes the windows of a document that is being closed.
    virtual void CloseDocumentFrames(CDocument& doc) = 0;
    // Shows the main window maximised and the floating windows where they were.
    virtual void ShowMainFrame() = 0;
    // The document of the active child window, or null.
    virtual CDocument* GetActiveDocument() = 0;
    // Shows a help popup text at the mouse pointer.
    virtual void ShowHelpPopup(const CString& text) { (void)text; }
};
