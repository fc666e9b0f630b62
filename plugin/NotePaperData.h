#pragma once
// The note-paper tool's instance data, allocated by the host at sizeof(NotePaperData).
// Fields keep their documented order; pointers are native.
#include "lib/Zuapi/ZuapiPlugin.h"
#include "plugin/ToolDialogWindow.h"

struct NotePaperData {
    WA* source;      // filled by the host as parameter -5
    DWORD level;     // parameter 0
    DWORD relief;    // parameter 1
    DWORD grain;     // parameter 2
    BYTE gray;       // 1 when the output image is of kind 8
    IToolDialogWindow* dialog;
    QVPANE pane;
    QVROWS rows;
    DWORD* rowBuffer; // one pixel a pixel of the row length
    int rowLength;
    int unused;
    int32_t rect[4]; // output rectangle: first column, first row, pixels a row, rows
    WAPIX* pixels;   // accessor of the source, in a block of the plug-in's own
};
