/*
 * Finds, reads and deletes the auto-save files that ended programs left behind. Listing and the
 * quick check share one folder walk, which filters by name and file kind, takes the lock beside a
 * file, and then reads its header. A lock that cannot be taken means the file is in use, so it is
 * passed over unread. Deletion takes the same lock before touching the disk.
 */
#include "project/AutoSaveFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/win/FileLock.h"
#include "platform/win/Folders.h"

namespace {
constexpr int kArchiveBuffer = 4096;

bool IsAutoSaveName(const CString& name)
{
    // The length test comes first, so size() - 4 cannot wrap, and it asks for a character between
    // the two parts: "AS1.tmp" passes, "AS.tmp" does not. A lock file such as "AS1.tmp.lock" fails
    // on its ending.
    return name.size() > 6 && name.compare(0, 2, "AS") == 0 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

}

BOOL IsAutoSaveFilePath(const CString& file)
{
    const size_t slash = file.rfind('/');
    if (slash == CString::npos || file.substr(0, slash + 1) != GetAutoSaveFolder()) return FALSE;
    return IsAutoSaveName(file.substr(slash + 1)) ? TRUE : FALSE;
}

CString GetAutoSaveFolder() { return GetDataFolder() + "AutoSave/"; }

CString AutoSaveLockPath(const CString& file) { return file + ".lock"; }

BOOL ReadAutoSaveHeader(const CString& file, CString& title, CString& path)
{
    try {
        CFile f(file, CFile::modeRead);
        CArchive ar(&f, CArchive::load, kArchiveBuffer);
        // Read into locals, so a failure at the second string leaves the caller's title and path
        // as they were.
        CString t, p;
        ar >> t >> p;
        title = t;
        path = p;
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

namespace {
// Each left-behind file in turn, until `take` says enough.
template <typename Take>
void ForEachLeftBehind(Take&& take)
{
    std::error_code error;
    const CString folder = GetAutoSaveFolder();
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const CString name = entry.path().filename().string();
        if (!IsAutoSaveName(name)) continue;
        AutoSaveFileInfo info;
        info.file = folder + name;
        CFileStatus status;
        if (!CFile::GetStatus(info.file, status) || status.m_attribute & (CFile::directory | CFile::system)) continue;
        // Lives for one turn of the loop, so the lock is still held while `take` runs.
        CFileLock lock;
        if (!lock.Lock(AutoSaveLockPath(info.file))) continue;
        if (!ReadAutoSaveHeader(info.file, info.title, info.path)) continue;
        info.time = status.m_mtime;
        if (!take(std::move(info))) return;
    }
}
}

BOOL AnyAutoSaveFileLeft()
{
    bool any = false;
    // The assignment yields true and its negation false, which ends the walk at the first file.
    ForEachLeftBehind([&any](AutoSaveFileInfo&&) { return !(any = true); });
    return any ? TRUE : FALSE;
}

std::vector<AutoSaveFileInfo> ListAutoSaveFiles()
{
    std::vector<AutoSaveFileInfo> found;
    ForEachLeftBehind([&found](AutoSaveFileInfo&& info) {
        found.push_back(std::move(info));
        return true;
    });
    // Directory order is unspecified; sorting gives callers a stable list.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return found;
}

BOOL DeleteAutoSaveFile(const CString& file)
{
    if (!IsAutoSaveFilePath(file)) return FALSE;
    CFileLock lock;
    if (!lock.Lock(AutoSaveLockPath(file))) return FALSE;
    // The file goes while its lock is still held, and the lock file last.
    std::remove(file.c_str());
    lock.RemoveAndUnlock();
    return TRUE;
}
