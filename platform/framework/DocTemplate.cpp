/*
 * Opens, hands over and closes documents, keeping each in the list of the template that owns it.
 * Opening puts the factory's document in the list first, makes its window, then fills it, and a
 * failure at either later step goes back through CloseDocument. Each template also enters itself
 * in one shared list, so a document can be found by serial number across templates.
 */
#include "platform/framework/DocTemplate.h"

#include <algorithm>

namespace {
// Every live template, for finding an open document by its serial number.
std::vector<CDocTemplate*>& LiveTemplates()
{
    // A function-local static is built on first use, so even a template constructed during static
    // initialization can register.
    static std::vector<CDocTemplate*> live;
    return live;
}
}

CDocTemplate::CDocTemplate(UINT resourceId, CString docString, DocumentFactory factory)
    : m_nResourceId(resourceId), m_strDocString(std::move(docString)), m_factory(std::move(factory))
{
    LiveTemplates().push_back(this);
}

CDocTemplate::~CDocTemplate()
{
    // Unregistered before the documents go, so FindOpenDocument can no longer reach this template
    // while they are being emptied.
    std::vector<CDocTemplate*>& live = LiveTemplates();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Documents first tell their views they are gone; the windows then go with them.
    while (!m_documents.empty()) {
        std::unique_ptr<CDocument> doc = std::move(m_documents.back());
        m_documents.pop_back();
        doc->DeleteContents();
    }
}

// Skips one newline per index: in "Main\nProject\nNew", docName (1) starts at 5 and ends at 12,
// giving "Project"; too few fields give an empty string.
CString CDocTemplate::GetDocString(DocStringIndex index) const
{
    size_t start = 0;
    for (int i = 0; i < int(index); ++i) {
        const size_t nl = m_strDocString.find('\n', start);
        if (nl == CString::npos) return CString();
        start = nl + 1;
    }
    const size_t end = m_strDocString.find('\n', start);
    return m_strDocString.substr(start, end == CString::npos ? CString::npos : end - start);
}

bool CDocTemplate::HoldsDocument(const CDocument* doc) const
{
    return std::any_of(m_documents.begin(), m_documents.end(), [doc](const auto& d) { return d.get() == doc; });
}

CDocument* CDocTemplate::FindOpenDocument(DWORD serial)
{
    if (serial == 0) return nullptr;
    for (const CDocTemplate* tmpl : LiveTemplates())
        for (const auto& doc : tmpl->m_documents)
            if (doc->GetSerialNumber() == serial) return doc.get();
    return nullptr;
}

CDocument* CDocTemplate::OpenDocumentFile(const char* path, bool makeVisible)
{
    if (!m_factory) return nullptr;
    m_documents.push_back(m_factory());
    CDocument* doc = m_documents.back().get();
    // The window comes first, so the document's views see it being filled.
    if (makeVisible && m_makeFrame && !m_makeFrame(*this, *doc)) {
        CloseDocument(doc);
        return nullptr;
    }
    bool ok;
    if (!path) {
        CString name = GetDocString(docName);
        if (name.empty()) name = "Untitled";
        doc->SetTitle(name + std::to_string(++m_nUntitledCount));
        ok = doc->OnNewDocument();
    } else {
        ok = doc->OnOpenDocument(path);
        if (ok) {
            doc->SetPathName(path);
        }
    }
    if (!ok) {
        CloseDocument(doc);
        return nullptr;
    }
    return doc;
}

bool CDocTemplate::CreateFrame(CDocument& doc) { return m_makeFrame && m_makeFrame(*this, doc); }

bool CDocTemplate::CloseDocument(CDocument* doc)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it == m_documents.end()) return false;
    // Out of the list before the callbacks run, so a frame closer that calls CloseDocument again
    // for this document gets false instead of a second deletion.
    std::unique_ptr<CDocument> owned = std::move(*it);
    m_documents.erase(it);
    if (m_closeFrames) m_closeFrames(*owned);
    owned->OnCloseDocument();
    return true;
}

void CDocTemplate::AddDocument(std::unique_ptr<CDocument> doc) { m_documents.push_back(std::move(doc)); }

// Neither closes frames nor empties the document; the caller becomes its owner and can pass it to
// another template's AddDocument.
std::unique_ptr<CDocument> CDocTemplate::RemoveDocument(CDocument* doc)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it == m_documents.end()) return nullptr;
    std::unique_ptr<CDocument> owned = std::move(*it);
    m_documents.erase(it);
    return owned;
}
