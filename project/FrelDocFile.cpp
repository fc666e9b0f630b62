// Opening and saving project files.
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/FileChooser.h"
#include "platform/framework/MessageBox.h"
#include "platform/win/SplitPath.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"

namespace {
// Moves the document to and from disk through CArchive and Serialize. Opening checks the header on
// its own before the document is touched, then parses the file from memory and rebuilds frames,
// layout and undo. Saving goes through OnSaveDocument, which DoSave calls once it has a path.
// Failures travel as text, where an empty string means success, and the opening and saving methods
// show them, while ReadProjectFile leaves that to its caller.
constexpr int kArchiveBuffer = 4096;
const char kProjectFilter[] = "Frel Project Files (*.frp)|*.frp|";

// The result must not be empty, since callers read an empty text as success. The exception is not
// deleted here: OnSaveDocument also passes one that lives on its stack.
CString FailureText(const CException* e)
{
    CString text = e ? e->GetErrorMessage() : CString();
    return text.empty() ? CString("An unexpected error occurred.") : text;
}

// Why `path` is not a project file of this version; empty when it is one.
CString CheckProjectHeader(const char* path)
{
    try {
        CFile file(path ? CString(path) : CString(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        CString header;
        ar >> header;
        if (header != kProjectHeader) return "It is not a project file of this version.";
        return CString();
    } catch (CException* e) {
        const CString text = FailureText(e);
        e->Delete();
        return text;
    }
}

void ReportFileFailure(const char* what, const CString& path, const CString& reason)
{
    AfxMessageBox(FormatString("%s \"%s\".\n%s", what, path.c_str(), reason.c_str()), MB_OK | MB_ICONEXCLAMATION);
}
}

BOOL CFrelDoc::IsCurrentProjectFile(const char* path) { return CheckProjectHeader(path).empty(); }

// `failure` must not be null; it is written only when the result is FALSE. No message is shown
// here, so a nested project can be read with a report of its own.
BOOL CFrelDoc::ReadProjectFile(const CString& path, CString* failure)
{
    const CString refused = CheckProjectHeader(path.c_str());
    if (!refused.empty()) {
        *failure = refused;
        return FALSE;
    }
    // Read whole, then parsed from memory: the file is read once and in one piece.
    // The document's project path is the file's from the start, for the clips' paths.
    const CString projectPath = m_strProjectPath;
    try {
        // The memory file and the archive work on this buffer, so it is declared first and
        // destroyed last.
        std::vector<BYTE> bytes = ReadFileBytes(path);
        CMemFile memory(bytes.data(), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load, kArchiveBuffer);
        m_strProjectPath = path;
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        m_strProjectPath = projectPath;
        *failure = FailureText(e);
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrelDoc::OnOpenDocument(const char* path)
{
    const CString name = path ? CString(path) : CString();
    CString failure;
    if (!ReadProjectFile(name, &failure)) {
        ReportFileFailure("Cannot open the project", name, failure);
        return FALSE;
    }
    // Reached only after a complete read, so a project that fails to open does not give the
    // document its name.
    SetPathName(name);
    EnsureConstructionFrame();
    EnsureProjectFrame();
    RestoreWindowLayout();
    // The old undo steps go before the opened state is recorded, so undo cannot step back past the
    // opening.
    m_undo.RemoveAll();
    RecordChange();
    GetProjectServices().mainFrame->RefreshPreview();
    return TRUE;
}

BOOL CFrelDoc::OnSaveDocument(const char* path)
{
    const CString name = path ? CString(path) : CString();
    // Storing makes the file's path the project's; a failed save must not.
    const CString projectPath = m_strProjectPath;
    CString failure;
    CFile file;
    CFileException error;
    if (!file.Open(name, CFile::modeCreate | CFile::modeWrite, &error)) {
        failure = FailureText(&error);
    } else {
        try {
            CArchive ar(&file, CArchive::store, kArchiveBuffer);
            Serialize(ar);
            // Closing the archive writes out what it still buffers, so it comes before the file is
            // closed. Both stay inside the try, as a full disk may show only here.
            ar.Close();
            file.Close();
        } catch (CException* e) {
            failure = FailureText(e);
            e->Delete();
        } catch (...) {
            // A null exception gives the general text, which keeps `failure` from being empty and
            // the save from passing as a success.
            failure = FailureText(nullptr);
        }
    }
    if (!failure.empty()) {
        file.Abort();
        m_strProjectPath = projectPath;
        ReportFileFailure("Cannot save the project", name, failure);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CFrelDoc::DoSave(const CString& path)
{
    CString target = path;
    if (target.empty()) {
        FileChooserRequest request;
        request.save = true;
        request.title = "Save As";
        request.filter = kProjectFilter;
        request.defaultExt = "frp";
        request.initialPath = GetPathName().empty() ? GetTitle() : GetPathName();
        if (!ChooseFile(request, target) || target.empty()) return FALSE;
        // A typed "film" becomes "film.frp"; a name with an extension of its own is kept as it is.
        if (SplitPath(target).ext.empty()) target += ".frp";
    }
    if (!OnSaveDocument(target.c_str())) return FALSE;
    // The document takes the new name only after the save has succeeded, so a failed Save As
    // leaves it under the old one.
    SetPathName(target);
    return TRUE;
}
