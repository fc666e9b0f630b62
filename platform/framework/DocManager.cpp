/*
 * Handles the file commands: new, open, save, close and the recent files. Templates own the
 * documents; the manager finds them by asking each template. Opening and saving both end by adding
 * the path to the recent list, and only on success. Closing does not ask about changes, so callers
 * run SaveModified or SaveAllModified first.
 */
#include "platform/framework/DocManager.h"

#include <algorithm>

#include "platform/framework/FileChooser.h"
#include "platform/framework/MessageBox.h"

namespace {
// A filter name "Maps" with extension ".map" gives "Maps|*.map|All Files (*.*)|*|": pairs of label
// and pattern.
CString FileFilter(const CDocTemplate& tmpl)
{
    CString filter = tmpl.GetDocString(CDocTemplate::filterName);
    CString ext = tmpl.GetDocString(CDocTemplate::filterExt);
    if (filter.empty() || ext.empty()) return "All Files (*.*)|*|";
    return filter + "|*" + ext + "|All Files (*.*)|*|";
}
}

void CRecentFileList::Add(const CString& path)
{
    // Removing an earlier entry first moves a reopened file to the front instead of listing it
    // twice.
    std::erase(m_files, path);
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > size_t(kRecentFileCount)) m_files.resize(kRecentFileCount);
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && size_t(index) < m_files.size()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList(const Reader& read)
{
    m_files.clear();
    for (int i = 1; i <= kRecentFileCount; ++i) {
        CString path = read(kRecentSection, "File" + std::to_string(i));
        // Empty slots are skipped, so gaps in the stored list close up.
        if (!path.empty()) m_files.push_back(path);
    }
}

// Every slot is written, unused ones as empty strings, so entries from a longer earlier list do
// not survive.
void CRecentFileList::WriteList(const Writer& write) const
{
    for (int i = 0; i < kRecentFileCount; ++i)
        write(kRecentSection, "File" + std::to_string(i + 1),
                                   size_t(i) < m_files.size() ? m_files[i] : CString());
}

CDocManager::CDocManager()
{
    AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    AddCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    auto needsDoc = [this](CCmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); };
    // A document that has no path yet is saved as if by Save As.
    AddCommand(ID_FILE_SAVE, [this] { if (CDocument* d = GetActiveDocument()) DoSave(*d, d->GetPathName().empty()); }, needsDoc);
    AddCommand(ID_FILE_SAVE_AS, [this] { if (CDocument* d = GetActiveDocument()) DoSave(*d, true); }, needsDoc);
    AddCommand(ID_FILE_CLOSE, [this] {
        if (CDocument* d = GetActiveDocument())
            if (SaveModified(*d)) CloseDocument(*d);
    }, needsDoc);
    for (int i = 0; i < kRecentFileCount; ++i)
        AddCommand(ID_FILE_MRU_FILE1 + i, [this, i] {
            if (size_t(i) >= m_recentFiles.GetFiles().size()) return;
            // Copied because a successful open reorders the list this string lives in.
            const CString path = m_recentFiles.GetFiles()[i];
            // A failed open adds nothing to the list, so index `i` still names the same file.
            if (!OpenDocumentFile(path)) m_recentFiles.Remove(i);
        }, [this, i](CCmdUI& ui) { ui.Enable(size_t(i) < m_recentFiles.GetFiles().size()); });
}

CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl) { m_templates.push_back(std::move(tmpl)); }

CDocTemplate* CDocManager::FindTemplateOf(const CDocument* doc) const
{
    for (const auto& t : m_templates)
        if (t->HoldsDocument(doc)) return t.get();
    return nullptr;
}

// Returns a separate vector of pointers, so closing documents while looping over it does not
// disturb the loop. The pointers do not own the documents.
std::vector<CDocument*> CDocManager::GetAllDocuments() const
{
    std::vector<CDocument*> docs;
    for (const auto& t : m_templates)
        for (const auto& d : t->GetDocuments()) docs.push_back(d.get());
    return docs;
}

CDocument* CDocManager::OnFileNew()
{
    // Only a template with a file-new name makes new documents.
    for (const auto& t : m_templates)
        if (!t->GetDocString(CDocTemplate::fileNewName).empty()) return t->OpenDocumentFile(nullptr);
    return nullptr;
}

void CDocManager::OnFileOpen()
{
    if (m_templates.empty()) return;
    FileChooserRequest request;
    request.filter = FileFilter(*m_templates.front());
    request.defaultExt = m_templates.front()->GetDocString(CDocTemplate::filterExt);
    CString path;
    if (!ChooseFile(request, path)) return;
    OpenDocumentFile(path);
}

CDocument* CDocManager::FindOpenDocument(const CString& path) const
{
    for (CDocument* d : GetAllDocuments())
        if (!d->GetPathName().empty() && d->GetPathName() == path) return d;
    return nullptr;
}

CDocument* CDocManager::OpenDocumentFile(const CString& path)
{
    // An installed opener replaces the whole default route, including the search for a document
    // already open under this path.
    CDocument* doc = m_opener ? m_opener(path)
                     : m_templates.empty() ? nullptr
                                           : (FindOpenDocument(path) ? FindOpenDocument(path)
                                                                     : m_templates.front()->OpenDocumentFile(path.c_str()));
    if (doc) m_recentFiles.Add(path);
    return doc;
}

// Returns false when the user cancels the chooser or the save fails; the path, modified flag and
// recent list are updated only after the document was written.
bool CDocManager::DoSave(CDocument& doc, bool askForName)
{
    CString path = doc.GetPathName();
    if (askForName || path.empty()) {
        CDocTemplate* tmpl = FindTemplateOf(&doc);
        FileChooserRequest request;
        request.save = true;
        request.initialPath = path.empty() ? doc.GetTitle() : path;
        if (tmpl) {
            request.filter = FileFilter(*tmpl);
            request.defaultExt = tmpl->GetDocString(CDocTemplate::filterExt);
            // The construction window's template names the file type; any of them will do.
            if (request.defaultExt.empty() && !m_templates.empty())
                request.defaultExt = m_templates.front()->GetDocString(CDocTemplate::filterExt);
        }
        if (!ChooseFile(request, path)) return false;
    }
    if (!doc.OnSaveDocument(path.c_str())) return false;
    doc.SetPathName(path);
    doc.SetModifiedFlag(FALSE);
    m_recentFiles.Add(path);
    return true;
}

// True means the caller may go on and discard the document: it was unchanged, was saved, or the
// user declined to save. Answering Yes and then cancelling the file chooser gives false.
bool CDocManager::SaveModified(CDocument& doc)
{
    if (!doc.IsModified()) return true;
    CString name = doc.GetPathName().empty() ? doc.GetTitle() : doc.GetPathName();
    switch (AfxMessageBox("Save changes to " + name + "?", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: return DoSave(doc, doc.GetPathName().empty());
    case IDNO: return true;
    default: return false;
    }
}

// Stops at the first refusal; documents saved before it stay saved.
bool CDocManager::SaveAllModified()
{
    for (CDocument* d : GetAllDocuments())
        if (!SaveModified(*d)) return false;
    return true;
}

void CDocManager::CloseDocument(CDocument& doc)
{
    // A document that no template holds is left alone.
    if (CDocTemplate* t = FindTemplateOf(&doc)) t->CloseDocument(&doc);
}

void CDocManager::CloseAllDocuments()
{
    for (CDocument* d : GetAllDocuments()) CloseDocument(*d);
}
