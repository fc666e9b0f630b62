/*
 * Holds an flock through an open descriptor, where -1 means no lock, and releases it by closing
 * that descriptor. Moving hands the descriptor over and leaves -1 behind, so only one object
 * closes it.
 */
#include "platform/win/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

CFileLock::CFileLock(CFileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_strPath(std::move(other.m_strPath))
{
}

CFileLock& CFileLock::operator=(CFileLock&& other) noexcept
{
    if (this != &other) {
        Unlock();
        m_fd = std::exchange(other.m_fd, -1);
        m_strPath = std::move(other.m_strPath);
    }
    return *this;
}

BOOL CFileLock::Lock(const CString& path)
{
    Unlock();
    // O_NONBLOCK keeps the open from hanging on a FIFO, O_NOFOLLOW refuses a symbolic link as the
    // last component, and O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return FALSE;
    struct stat st;
    // flock belongs to the open file, so a second owner in this process is refused too.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return FALSE;
    }
    m_fd = fd;
    m_strPath = path;
    return TRUE;
}

void CFileLock::Unlock()
{
    if (m_fd < 0) return;
    close(m_fd);
    m_fd = -1;
    m_strPath.clear();
}

void CFileLock::RemoveAndUnlock()
{
    if (m_fd < 0) return;
    unlink(m_strPath.c_str());
    Unlock();
}
