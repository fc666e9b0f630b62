/*
 * Holds a document's title, path, modified flag and attached views. A view and its document point
 * at each other, so AddView and RemoveView change both ends, and the destructor clears the views'
 * side without deleting them. Opening and saving fail here until a derived class overrides them.
 */
#include "platform/framework/Document.h"

#include <algorithm>

#include "platform/framework/View.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {
DWORD NextSerialNumber()
{
    static DWORD last = 0;
    // Zero is skipped on wrap-around because FindOpenDocument takes it to mean no document.
    if (++last == 0) ++last;
    return last;
}
}

CDocument::CDocument() : m_nSerial(NextSerialNumber()) {}

CDocument::~CDocument()
{
    for (CView* view : m_views) view->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view)
{
    if (!view || view->m_pDocument == this) return;
    // Leaves the old document first, since RemoveView clears the pointer set below.
    if (view->m_pDocument) view->m_pDocument->RemoveView(view);
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    m_views.erase(it);
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A copy, so that a view reacting to the hint may attach or detach views.
    const std::vector<CView*> views = m_views;
    for (CView* view : views) {
        if (view == sender) continue;
        // An earlier view may have detached this one, and perhaps deleted it, so the pointer is
        // only compared until found.
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) continue;
        view->OnUpdate(sender, hint, hintObject);
    }
}

BOOL CDocument::IsModified() { return m_bModified; }

void CDocument::SetModifiedFlag(BOOL modified) { m_bModified = modified ? TRUE : FALSE; }

void CDocument::SetTitle(const CString& title) { m_strTitle = title; }

void CDocument::SetPathName(const CString& path)
{
    m_strPathName = path;
    size_t slash = path.find_last_of('/');
    SetTitle(slash == CString::npos ? path : path.substr(slash + 1));
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.clear();
    // Cleared after DeleteContents, so an override that marks the document modified while emptying
    // it leaves no flag behind.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*)
{
    // Reading a file is the derived document's business.
    return FALSE;
}

BOOL CDocument::OnSaveDocument(const char*) { return FALSE; }

void CDocument::OnCloseDocument()
{
    // Frames and views are the interface's; here the document only empties itself.
    DeleteContents();
}

void CDocument::DeleteContents() {}
