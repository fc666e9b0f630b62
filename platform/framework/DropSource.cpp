/*
 * Tells whether a drag window lies inside another by climbing its parents, and answers with the
 * default cursor.
 */
#include "platform/framework/DropSource.h"

BOOL CDragWindow::IsWithin(const CDragWindow* window) const
{
    if (!window) return FALSE;
    for (const CDragWindow* w = this; w; w = w->GetParentWindow())
        if (w == window) return TRUE;
    return FALSE;
}

DragCursor CDropSource::GiveFeedback(DROPEFFECT, const CDragWindow*) { return DragCursor::Default; }
