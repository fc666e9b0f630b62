#pragma once
// Document templates: each makes documents of one class and asks its frame maker
// for their windows. The template owns its open documents.
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/Document.h"
#include "platform/framework/String.h"

class CDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    // Makes and shows the window of `doc`; false when it could not.
    using FrameMaker = std::function<bool(CDocTemplate&, CDocument&)>;

    // `docString`: "window title\ndoc name\nfile new name\nfilter name\nfilter ext\n..."
    CDocTemplate(UINT resourceId, CString docString, DocumentFactory factory);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    CString GetDocString(DocStringIndex index) const;
    UINT GetResourceId() const { return m_nResourceId; }

    void SetFrameMaker(FrameMaker maker) { m_makeFrame = std::move(maker); }
    // Closes the windows of a document that is being closed.
    void SetFrameCloser(std::function<void(CDocument&)> closer) { m_closeFrames = std::move(closer); }
    // A new document (null path) or one read from `path`; null when that failed,
    // and then nothing stays open.
    CDocument* OpenDocumentFile(const char* path, bool makeVisible = true);
    // Makes one more window for an open document of this template.
    bool CreateFrame(CDocument& doc);
    // Closes and deletes `doc`; false when this template does not hold it.
    bool CloseDocument(CDocument* doc);
    // Takes `doc` over from another template (the document keeps its windows).
    void AddDocument(std::unique_ptr<CDocument> doc);
    std::unique_ptr<CDocument> RemoveDocument(CDocument* doc);

    const std::vector<std::unique_ptr<CDocument>>& GetDocuments() const { return m_documents; }
    bool HoldsDocument(const CDocument* doc) const;
    // The open document (held by a live template) with that serial number, or null.
    static CDocument* FindOpenDocument(DWORD serial);

private:
    UINT m_nResourceId;
    CString m_strDocString;
    DocumentFactory m_factory;
    FrameMaker m_makeFrame;
    std::function<void(CDocument&)> m_closeFrames;
    std::vector<std::unique_ptr<CDocument>> m_documents;
    // Untitled documents are numbered from 1, as "Project1".
    int m_nUntitledCount = 0;
};
