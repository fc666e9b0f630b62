#pragma once
// The note-paper parameter dialog: its template and the logic of its procedure, which runs
// inside a host pane on the controls that the pane's window offers.
#include "plugin/NotePaperData.h"

constexpr int IDC_NOTEPAPER_LEVEL = 1002;
constexpr int IDC_NOTEPAPER_RELIEF = 1003;
constexpr int IDC_NOTEPAPER_GRAIN = 1004;
constexpr int IDD_NOTEPAPER = 100;

struct NotePaperDialogControl {
    int id;
    const char* label;
    const char* range;
    DWORD helpContext;
};

// Dialog 100, 136 x 34 dialog units, in one language.
struct NotePaperDialogTemplate {
    WORD language;
    const char* title;
    int width, height;
    NotePaperDialogControl controls[3];
};

// The template in `language`, else the neutral one.
const NotePaperDialogTemplate& NotePaperDialogTemplateFor(WORD language);

// What the procedure needs of the host besides the window: the pane's control id offset and
// context help on a control (path, and the control/context pairs ended by 0, 0).
struct NotePaperDialogHost {
    int (*idShift)(void* context, QVPANE pane);
    void (*contextHelp)(void* context, void* control, const DWORD* pairs);
    void* context;
};

// One message of the procedure; its result as the procedure returns it.
intptr_t NotePaperDialogMessage(NotePaperData& data, IToolDialogWindow* window, UINT message, WPARAM wParam,
    LPARAM lParam, const NotePaperDialogHost& host);
