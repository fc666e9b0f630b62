#pragma once
// An advisory lock held on a lock file for as long as its owner lives: another
// running program (or another owner in this one) cannot take it meanwhile, and
// the system lets go of it when the holder ends, also when it is killed.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CFileLock {
public:
    CFileLock() = default;
    ~CFileLock() { Unlock(); }
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;
    CFileLock(CFileLock&& other) noexcept;
    CFileLock& operator=(CFileLock&& other) noexcept;

    // Opens (creating when missing) the regular file `path` and takes its lock
    // without waiting; FALSE when someone else holds it or the file cannot be made.
    // A lock held before is let go first.
    BOOL Lock(const CString& path);
    void Unlock();
    // Removes the lock file while still holding it, then lets go.
    void RemoveAndUnlock();
    BOOL IsLocked() const { return m_fd >= 0; }
    const CString& GetPath() const { return m_strPath; }

private:
    int m_fd = -1;
    CString m_strPath;
};
