/*
 * Chooses a clip drag's cursor; a null `over` gets the default one.
 */
#include "project/ClipDropSource.h"

DragCursor CClipDropSource::GiveFeedback(DROPEFFECT, const CDragWindow* over)
{
    return over && over->IsWithin(m_pWindow) ? DragCursor::No : DragCursor::Default;
}
