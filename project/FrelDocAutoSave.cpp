// Writing the auto-save file and restoring a project from one left behind.
#include <cstdio>
#include <vector>

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "project/AutoSaveFiles.h"
#include "project/FrelDoc.h"
#include "res/Strings.h"

namespace {
constexpr int kArchiveBuffer = 4096;
constexpr UINT kIdsCannotRestore = 141;
}

void CFrelDoc::WriteAutoSave()
{
    // The preview movie's settings are not the project's.
    if (m_strAutoSaveFile.empty() || m_bPreviewSettingsHeld) return;
    // A replacing write: whatever fails, the previous auto-save file stays whole.
    CFile file;
    try {
        if (!file.Open(m_strAutoSaveFile, CFile::modeCreate | CFile::modeWrite)) return;
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        ar << GetTitle() << GetPathName();
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
    } catch (...) {
        file.Abort();
    }
}

BOOL CFrelDoc::RestoreFromAutoSave(const CString& file)
{
    CFileLock lock;
    const CString projectPath = m_strProjectPath;
    try {
        // Only auto-save files are adopted (and deleted later); another running
        // document holds its own.
        if (!IsAutoSaveFilePath(file)) AfxThrowFileException(CFileException::accessDenied, -1, file);
        if (!lock.Lock(AutoSaveLockPath(file))) AfxThrowFileException(CFileException::sharingViolation, -1, file);
        // Read whole first, then parsed from memory: the archive's file then has no
        // name, so the auto-save path never becomes the project path.
        std::vector<BYTE> bytes = ReadFileBytes(file);
        CMemFile memory(bytes.data(), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load, kArchiveBuffer);
        CString title, path;
        ar >> title >> path;
        m_strProjectPath = path;
        Serialize(ar);
        ar.Close();
        if (!path.empty()) SetPathName(path);
        SetTitle(title);
    } catch (CException* e) {
        e->Delete();
        m_strProjectPath = projectPath;
        AfxMessageBox(LoadString(kIdsCannotRestore));
        return FALSE;
    }
    // Adopted: this document saves into that file from now on and deletes it when it goes.
    if (m_bOwnsFiles && !m_strAutoSaveFile.empty() && m_strAutoSaveFile != file) {
        std::remove(m_strAutoSaveFile.c_str());
        m_autoSaveLock.RemoveAndUnlock();
    }
    m_strAutoSaveFile = file;
    m_autoSaveLock = std::move(lock);
    UpdateAllViews(nullptr, kHintAll);
    return TRUE;
}
