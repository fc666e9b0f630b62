#pragma once
// The drop target of a project's window: it takes everything as a copy except the
// selection of its own project, and hands the drop to the window.
#include <functional>

#include "platform/framework/DropTarget.h"

class CFrelDoc;

class CClipDropTarget : public CDropTarget {
public:
    using DropHandler = std::function<BOOL(CDataObject*, DROPEFFECT, CPoint)>;

    explicit CClipDropTarget(CFrelDoc* doc) : m_pDoc(doc) {}
    CFrelDoc* GetDocument() const { return m_pDoc; }
    // What the window does with a drop.
    void SetDropHandler(DropHandler handler) { m_onDrop = std::move(handler); }

    DROPEFFECT OnDragEnter(CDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CDataObject* data, DWORD keyState, CPoint point) override;
    // Refused drops and drops without a handler are not taken.
    BOOL OnDrop(CDataObject* data, DROPEFFECT effect, CPoint point) override;

private:
    DROPEFFECT Accepts(const CDataObject* data) const;

    CFrelDoc* m_pDoc;
    DropHandler m_onDrop;
};
