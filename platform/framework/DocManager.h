#pragma once
// The framework's file commands over the document templates: New, Open, Save,
// Save As, Close with "Save changes to %1?", the recent-file list and the check
// before exit.
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/CmdTarget.h"
#include "platform/framework/DocTemplate.h"

constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_APP_EXIT = 57665;
constexpr int kRecentFileCount = 4;

// The recent files, newest first, kept in section "Recent File List" as File1..File4.
class CRecentFileList {
public:
    void Add(const CString& path);
    void Remove(int index);
    // Through the settings file's section kRecentSection.
    using Reader = std::function<CString(const char* section, const CString& key)>;
    using Writer = std::function<void(const char* section, const CString& key, const CString& value)>;
    void ReadList(const Reader& read);
    void WriteList(const Writer& write) const;
    static constexpr char kRecentSection[] = "Recent File List";
    const std::vector<CString>& GetFiles() const { return m_files; }

private:
    std::vector<CString> m_files;
};

class CDocManager : public CCmdTarget {
public:
    CDocManager();
    ~CDocManager() override;

    // The templates in the order added; the first opens files.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> tmpl);
    const std::vector<std::unique_ptr<CDocTemplate>>& GetTemplates() const { return m_templates; }
    CDocTemplate* FindTemplateOf(const CDocument* doc) const;
    std::vector<CDocument*> GetAllDocuments() const;

    // Where the active document comes from (the active window's).
    void SetActiveDocumentSource(std::function<CDocument*()> source) { m_activeDocument = std::move(source); }
    CDocument* GetActiveDocument() const { return m_activeDocument ? m_activeDocument() : nullptr; }
    // How files are opened (the application's header test); the first template otherwise.
    void SetOpener(std::function<CDocument*(const CString&)> opener) { m_opener = std::move(opener); }

    // A new document of the first template that has a file-new name.
    CDocument* OnFileNew();
    void OnFileOpen();
    CDocument* OpenDocumentFile(const CString& path);
    // The document already open under `path` (compared as it stands), or null.
    CDocument* FindOpenDocument(const CString& path) const;
    // Saves under its path, or asks for one; false when not saved.
    bool DoSave(CDocument& doc, bool askForName);
    // Asks "Save changes to %1?" for a modified document: false when cancelled or
    // the save failed.
    bool SaveModified(CDocument& doc);
    bool SaveAllModified();
    void CloseDocument(CDocument& doc);
    void CloseAllDocuments();

    CRecentFileList m_recentFiles;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::function<CDocument*()> m_activeDocument;
    std::function<CDocument*(const CString&)> m_opener;
};
