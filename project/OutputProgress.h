#pragma once
// What every output loop shows while it runs: the "Processing..." dialog with its bar
// and text, the strip views' progress lines and the navigator's mark; the views are
// redrawn at most every 5000 ms. The end steps run when it goes, on every path.
#include <cstdint>

#include "platform/win/WinTypes.h"

class CFrelDoc;

class COutputProgress {
public:
    // `textId`: the "processed, remains" text; `lockWindows`: the navigator and the
    // preview window are disabled meanwhile.
    COutputProgress(CFrelDoc* doc, int start, UINT textId, int64_t done, int64_t remaining, BOOL lockWindows);
    ~COutputProgress();
    COutputProgress(const COutputProgress&) = delete;
    COutputProgress& operator=(const COutputProgress&) = delete;

    // Bar at `position` percent (kept within 0..100), the text with `done` and
    // `remaining` (at least 0), then the time left for the project frames from `f`
    // to `end`.
    void Show(int64_t position, int64_t done, int64_t remaining, int f, int end);
    // Progress lines and navigator at `f`, the 5000 ms redraw, then the message pump:
    // TRUE when the user stopped the output.
    BOOL Step(int f);

private:
    CFrelDoc* m_pDoc;
    int m_nStart;
    UINT m_nTextId;
    BOOL m_bLockWindows;
    BOOL m_bNavigator;
    DWORD m_nStartTicks;
    DWORD m_nLastRefresh;
};
