#pragma once
// The starting side of a drag: the cursor it wants while the drag runs.
#include "platform/framework/DropTarget.h"

// A window as a drag sees it: enough to tell whether the cursor is over a given
// window or one of its children. The user interface wraps its own windows in it.
class CDragWindow {
public:
    virtual ~CDragWindow() = default;
    virtual const CDragWindow* GetParentWindow() const = 0;
    // TRUE when this window is `window` or lies inside it.
    BOOL IsWithin(const CDragWindow* window) const;
};

enum class DragCursor { Default, No };

class CDropSource {
public:
    CDropSource() = default;
    virtual ~CDropSource() = default;
    CDropSource(const CDropSource&) = delete;
    CDropSource& operator=(const CDropSource&) = delete;

    // The cursor for `effect` with the cursor over `over` (null: no window of this
    // program); the drag cursors of the desktop by default.
    virtual DragCursor GiveFeedback(DROPEFFECT effect, const CDragWindow* over);
};
