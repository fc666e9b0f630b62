#pragma once
// The document side of the document/view contract: a document keeps the views
// that show it and tells them what changed through update hints.
#include <vector>

#include "platform/framework/CmdTarget.h"
#include "platform/framework/String.h"

class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    // Views outlive nothing: they are told the document is gone and forget it.
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    // Attaches a view (once); the view's document becomes this one.
    void AddView(CView* view);
    // Detaches a view; the view's document becomes null.
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return m_views; }

    // Calls OnUpdate of every view except `sender`, in the order they were added.
    // Views may be added or removed from inside OnUpdate.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    // A number no other document of this run has had, never 0: it names the
    // document where a pointer must not travel (a drag's data).
    DWORD GetSerialNumber() const { return m_nSerial; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const CString& title);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path; the title becomes the path's file name.
    virtual void SetPathName(const CString& path);

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const char* path);
    // Writes the document to `path`; the base writes nothing.
    virtual BOOL OnSaveDocument(const char* path);
    virtual void OnCloseDocument();
    // Empties the document; the base has nothing to empty.
    virtual void DeleteContents();

private:
    DWORD m_nSerial;
    std::vector<CView*> m_views;
    BOOL m_bModified = FALSE;
    CString m_strTitle;
    CString m_strPathName;
};
