/*
 * Reads and writes disk files through POSIX descriptors, and offers the same calls over a memory
 * buffer. Creating with truncation leaves the target alone at first: Open makes a temporary file
 * beside it, Write fills that, and Close syncs it and renames it over the target. A failed write,
 * Abort or an exception leaving the scope removes the temporary file instead, so the old content
 * stays. Other modes work on the file in place. Open reports failure by its result, while reading,
 * writing and seeking throw exception pointers.
 */
#include "platform/framework/File.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
// The process umask, read without changing it (umask() would race other threads).
mode_t CurrentUmask()
{
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return 022;
    char line[256];
    // Without a readable Umask line the usual 022 stands, which makes a new file 0666 & ~022 =
    // 0644.
    unsigned mask = 022;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(f);
    return mode_t(mask & 0777);
}

// "a.txt" gives ".", "/a.txt" gives "/", and "/x/a.txt" gives "/x".
CString FolderOf(const CString& path)
{
    size_t slash = path.rfind('/');
    if (slash == CString::npos) return ".";
    return slash == 0 ? CString("/") : path.substr(0, slash);
}

// A rename is recorded in the folder, so the folder must be synced for it to survive a crash;
// errors are ignored because the file is already in place.
void SyncFolder(const CString& path)
{
    int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

BOOL Fail(CFileException* error, int osError, const CString& path)
{
    if (error) {
        error->m_cause = CFileException::OsErrorToException(osError);
        error->m_lOsError = osError;
        error->m_strFileName = path;
    }
    return FALSE;
}
}

CFile::CFile() = default;

CFile::CFile(const CString& path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    if (!IsOpen()) return;
    // More exceptions in flight than at Open means this scope is unwinding with the data perhaps
    // half written, so it must not replace the target. Comparing with the count at Open, not with
    // 0, lets a file used wholly inside a destructor during unwinding still be committed.
    if (!m_strTempPath.empty() && (m_bFailed || std::uncaught_exceptions() > m_nUncaught)) {
        Discard();
        return;
    }
    // An exception leaving a destructor would end the program, so a failure here is lost; call
    // Close to learn of it.
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
    }
}

BOOL CFile::Open(const CString& path, UINT openFlags, CFileException* error)
{
    if (IsOpen()) Abort();
    m_strFilePath = path;
    m_strTempPath.clear();
    m_bFailed = false;
    m_nUncaught = std::uncaught_exceptions();
    // c_str() would end at an embedded zero byte and name a different file.
    if (path.empty() || path.find('\0') != CString::npos) return Fail(error, ENOENT, path);

    int accessMode = O_RDONLY;
    if ((openFlags & 3) == modeWrite) accessMode = O_WRONLY;
    else if ((openFlags & 3) == modeReadWrite) accessMode = O_RDWR;
    const bool create = (openFlags & modeCreate) != 0;
    const bool replace = create && !(openFlags & modeNoTruncate);

    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    // Only regular files: a folder, a pipe or a device would block or never end.
    if (exists && !S_ISREG(st.st_mode)) return Fail(error, S_ISDIR(st.st_mode) ? EISDIR : EACCES, path);
    if (!exists && !create) return Fail(error, errno, path);

    if (replace) {
        // The rename needs write permission only on the folder, so a read-only target has to be
        // refused here.
        if (exists && access(path.c_str(), W_OK) != 0) return Fail(error, errno, path);
        // Same folder means same file system, which rename requires.
        CString tmpl = path + ".XXXXXX";
        int fd = mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) return Fail(error, errno, path);
        // mkostemp makes the file 0600; a new file gets the usual mode, an old one its own.
        mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
        if (fchmod(fd, mode) != 0) {
            int err = errno;
            close(fd);
            unlink(tmpl.c_str());
            return Fail(error, err, path);
        }
        m_fd = fd;
        m_strTempPath = tmpl;
        return TRUE;
    }

    // O_NONBLOCK keeps a pipe swapped in after the check from blocking the open.
    int fd = open(path.c_str(), accessMode | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0666);
    if (fd < 0) return Fail(error, errno, path);
    // The path may have been swapped since stat, so the open descriptor itself is checked.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        close(fd);
        return Fail(error, err, path);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    BYTE* p = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // read may return less than asked, so the loop goes on until the buffer is full or the file
    // ends; a short result therefore means end of file.
    while (done < count) {
        ssize_t n = read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            CFileException::ThrowOsError(errno, m_strFilePath);
        }
        if (n == 0) break;
        done += UINT(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    // Once a write has failed the data has a hole: nothing more is written.
    if (m_bFailed) AfxThrowFileException(CFileException::generic, -1, m_strFilePath);
    const BYTE* p = static_cast<const BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_bFailed = true;
            CFileException::ThrowOsError(errno, m_strFilePath);
        }
        done += UINT(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t pos = lseek(m_fd, off_t(offset), whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFilePath);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (!IsOpen() || fstat(m_fd, &st) != 0) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    return ULONGLONG(st.st_size);
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen()) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFilePath);
    off_t pos = lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFilePath);
    return ULONGLONG(pos);
}

void CFile::Flush()
{
    if (IsOpen() && fsync(m_fd) != 0) {
        // Remembered because the system may report a lost write only once, and a later fsync in
        // Close could then succeed.
        m_bFailed = true;
        CFileException::ThrowOsError(errno, m_strFilePath);
    }
}

void CFile::Close()
{
    if (!IsOpen()) return;
    if (m_strTempPath.empty()) {
        int err = close(m_fd) != 0 ? errno : 0;
        // Cleared before throwing, so the destructor does not close the number again; after EINTR
        // Linux has already released it.
        m_fd = -1;
        if (err && err != EINTR) CFileException::ThrowOsError(err, m_strFilePath);
        return;
    }
    if (m_bFailed) {
        Discard();
        AfxThrowFileException(CFileException::generic, -1, m_strFilePath);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content. The first error is kept, and the target changes only if fsync and close
    // both succeed.
    int err = fsync(m_fd) != 0 ? errno : 0;
    if (close(m_fd) != 0 && !err) err = errno;
    m_fd = -1;
    if (!err && rename(m_strTempPath.c_str(), m_strFilePath.c_str()) != 0) err = errno;
    if (err) {
        unlink(m_strTempPath.c_str());
        m_strTempPath.clear();
        CFileException::ThrowOsError(err, m_strFilePath);
    }
    m_strTempPath.clear();
    SyncFolder(m_strFilePath);
}

// Writes made in place are already in the file and stay there.
void CFile::Abort()
{
    if (!m_strTempPath.empty()) Discard();
    else CloseHandle();
}

void CFile::CloseHandle()
{
    if (IsOpen()) close(m_fd);
    m_fd = -1;
}

void CFile::Discard()
{
    CloseHandle();
    unlink(m_strTempPath.c_str());
    m_strTempPath.clear();
}

CString CFile::GetFileName() const
{
    size_t slash = m_strFilePath.rfind('/');
    return slash == CString::npos ? m_strFilePath : m_strFilePath.substr(slash + 1);
}

std::vector<BYTE> ReadFileBytes(const CString& path)
{
    CFile file(path, CFile::modeRead);
    const ULONGLONG length = file.GetLength();
    // Keeps the length within a 32-bit UINT, so the cast below loses nothing.
    if (length > 0xFFFFFFF0u) AfxThrowFileException(CFileException::generic, EFBIG, path);
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (file.Read(bytes.data(), UINT(length)) != length) AfxThrowFileException(CFileException::endOfFile, -1, path);
    file.Close();
    return bytes;
}

// ---- CMemFile

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) : m_nGrowBytes(growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile() { FreeBuffer(); }

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    FreeBuffer();
    m_pBuffer = buffer;
    m_nBufferSize = buffer ? bufferSize : 0;
    // With growBytes 0 the buffer's bytes are the file, so 100 bytes can be read at once;
    // otherwise the file starts empty and writes fill the buffer.
    m_nFileSize = growBytes == 0 ? m_nBufferSize : 0;
    m_nPosition = 0;
    m_nGrowBytes = growBytes;
    m_bOwnsBuffer = false;
}

// The caller takes over a buffer this file allocated and must release it with std::free, since it
// comes from realloc; an attached one was the caller's all along.
BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_pBuffer;
    m_pBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bOwnsBuffer = true;
    return buffer;
}

BOOL CMemFile::Open(const CString& path, UINT, CFileException* error)
{
    // A memory file has no name to open.
    return Fail(error, EINVAL, path);
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Seek may have gone past the end, and the subtraction below would then wrap.
    if (m_nPosition >= m_nFileSize || count == 0) return 0;
    size_t n = std::min<size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_pBuffer + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0) return;
    if (count > SIZE_MAX - m_nPosition) AfxThrowFileException(CFileException::diskFull);
    size_t endPos = m_nPosition + count;
    // Reserving first means a failure leaves content, size and position unchanged.
    Reserve(endPos);
    // A gap left by seeking past the end reads as zeros.
    if (m_nPosition > m_nFileSize) std::memset(m_pBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_pBuffer + m_nPosition, buffer, count);
    m_nPosition = endPos;
    m_nFileSize = std::max(m_nFileSize, endPos);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = from == current ? LONGLONG(m_nPosition) : from == end ? LONGLONG(m_nFileSize) : 0;
    // Tested before adding, so the sum cannot overflow: in a 10-byte file -4 from the end gives 6
    // and -11 throws. Positions past the end are allowed.
    if (offset < -base || (offset > 0 && base > LLONG_MAX - offset)) AfxThrowFileException(CFileException::badSeek);
    m_nPosition = size_t(base + offset);
    return m_nPosition;
}

void CMemFile::Close() { FreeBuffer(); }

void CMemFile::Reserve(size_t size)
{
    if (size <= m_nBufferSize) return;
    // An attached buffer is not ours to move; a grow step of 0 means a fixed size.
    if (!m_bOwnsBuffer || m_nGrowBytes == 0) AfxThrowFileException(CFileException::diskFull);
    // Rounds up to whole steps: 2500 bytes with a step of 1024 need 3, so 3072 are allocated.
    size_t steps = size / m_nGrowBytes + (size % m_nGrowBytes != 0);
    if (steps > SIZE_MAX / m_nGrowBytes) AfxThrowFileException(CFileException::diskFull);
    size_t newSize = steps * m_nGrowBytes;
    BYTE* p = static_cast<BYTE*>(std::realloc(m_pBuffer, newSize));
    if (!p) AfxThrowFileException(CFileException::diskFull);
    m_pBuffer = p;
    m_nBufferSize = newSize;
}

void CMemFile::FreeBuffer()
{
    // An attached buffer belongs to the caller and is only forgotten here.
    if (m_bOwnsBuffer) std::free(m_pBuffer);
    m_pBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bOwnsBuffer = true;
}
