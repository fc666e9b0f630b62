#pragma once
// The view side of the document/view contract.
#include "platform/framework/Object.h"

class CDocument;

class CView : public CObject {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // A view leaves its document when it goes away.
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    CDocument* GetDocument() const { return m_pDocument; }

    // Called by the document's UpdateAllViews; the base does nothing.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
