/*
 * Default answers for a drop target: no effect and no data taken until overridden.
 */
#include "platform/framework/DropTarget.h"

DROPEFFECT CDropTarget::OnDragEnter(CDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CDropTarget::OnDragOver(CDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
BOOL CDropTarget::OnDrop(CDataObject*, DROPEFFECT, CPoint) { return FALSE; }
