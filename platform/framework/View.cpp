/*
 * Ties a view's lifetime to its document: destruction removes it there.
 */
#include "platform/framework/View.h"

#include "platform/framework/Document.h"

IMPLEMENT_DYNAMIC(CView, CObject)

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {}
