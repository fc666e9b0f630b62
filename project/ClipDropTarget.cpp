/*
 * Decides what a project window takes: entering, moving and dropping share one test, so the cursor
 * and the drop agree.
 */
#include "project/ClipDropTarget.h"

#include "project/ClipPayloads.h"

DROPEFFECT CClipDropTarget::Accepts(const CDataObject* data) const
{
    if (!data) return DROPEFFECT_NONE;
    return GetDraggedProject(*data) == m_pDoc ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

DROPEFFECT CClipDropTarget::OnDragEnter(CDataObject* data, DWORD, CPoint) { return Accepts(data); }

DROPEFFECT CClipDropTarget::OnDragOver(CDataObject* data, DWORD, CPoint) { return Accepts(data); }

BOOL CClipDropTarget::OnDrop(CDataObject* data, DROPEFFECT effect, CPoint point)
{
    // Tested again here, so a drop does not rely on an earlier OnDragOver.
    if (Accepts(data) == DROPEFFECT_NONE || !m_onDrop) return FALSE;
    return m_onDrop(data, effect, point);
}
