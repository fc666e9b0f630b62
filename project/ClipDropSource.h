#pragma once
// The drop source of clip drags: over the window the drag began in (or one of its
// children) the cursor says no drop, elsewhere the usual drag cursors show.
#include "platform/framework/DropSource.h"

class CClipDropSource : public CDropSource {
public:
    explicit CClipDropSource(const CDragWindow* window) : m_pWindow(window) {}
    DragCursor GiveFeedback(DROPEFFECT effect, const CDragWindow* over) override;

private:
    const CDragWindow* m_pWindow;
};
