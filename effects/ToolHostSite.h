#pragma once
// The program's site for the tool host: it names the program to the host and answers the
// host's questions (application name, windows, repainting, message boxes, settings)
// through nine callback tables. Filled once at start-up by InitToolSite; the host keeps the
// tools' settings (such as "NotePaper") in the program's own settings file through table 9.
#include "lib/Zuapi/Zuapi.h"
#include "platform/framework/String.h"

// What the site asks of the program's windows. The application installs its own (the caller
// keeps ownership); without one there are no windows and nothing is repainted.
class IToolSiteWindows {
public:
    virtual ~IToolSiteWindows() = default;
    virtual void* InstanceHandle() = 0;
    virtual void* MainWindow() = 0;
    // The in-place container window when there is one with a handle, else none.
    virtual void* ActiveWindow() = 0;
    // The main window's active MDI child, or none.
    virtual void* ActiveChildWindow() = 0;
    virtual BOOL UpdateWindow(void* window) = 0;
    // Marks the rectangle (or region) of the window for repainting, without erasing.
    virtual BOOL InvalidateRect(void* window, const void* rect) = 0;
    virtual BOOL InvalidateRgn(void* window, const void* region) = 0;
};
void SetToolSiteWindows(IToolSiteWindows* windows);

// The settings file the profile services use: the program's INI file in the data folder
// (the application names it; "Frel30.INI" there until it does).
CString ToolSiteProfilePath();
void SetToolSiteProfilePath(const CString& path);

// The application's ten pointers: the site, then the nine descriptors.
struct ToolSitePointers {
    ToolHostSite* site;
    ToolCallbackDesc* descriptors[9];
};

// Zeroes and fills the site, points it at the nine descriptors, fills those with the
// program's constant tables, and hands the site to the host (QvInitSitePrivateData).
void InitToolSite(const ToolSitePointers& pointers);
