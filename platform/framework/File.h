#pragma once
// Files as the archive sees them: `CFile` over a POSIX file and `CMemFile`, a
// growable file in memory (undo snapshots, deep copies). Failures throw
// `CFileException*`.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/FileException.h"

// What CFile::GetStatus tells of a file. Times are seconds since 1970 (UTC).
struct CFileStatus {
    int64_t m_ctime = 0;  // creation: the birth time, or the modification time where the file system keeps none
    int64_t m_mtime = 0;  // last modification
    int64_t m_mtimeNs = 0; // nanoseconds within that second, where the file system keeps them
    int64_t m_atime = 0;  // last access
    ULONGLONG m_size = 0; // bytes; 0 for a folder or a device
    BYTE m_attribute = 0; // CFile::Attribute flags
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing modes have no counterpart here; they are accepted and ignored.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,  // the owner may not write it
        system = 0x04,    // neither a plain file nor a folder: a device, pipe or socket
        directory = 0x10,
    };

    // The status of the file at `path` (links followed); FALSE when there is none
    // or it cannot be reached, `status` then unchanged.
    static BOOL GetStatus(const CString& path, CFileStatus& status);

    CFile();
    // Opens or throws.
    CFile(const CString& path, UINT openFlags);
    // An open file is closed; a file being replaced (see Open) is only put in
    // place when no write failed and no exception is unwinding past it.
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeCreate without modeNoTruncate replaces the file: the data goes to a
    // temporary file in the same folder that Close renames over the old one, so a
    // failed write never leaves a half-written file in its place. Only regular
    // files are opened. On failure: FALSE, and `error` (when given) says why.
    virtual BOOL Open(const CString& path, UINT openFlags, CFileException* error = nullptr);

    // Reads up to `count` bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    // Closes; a replaced file is put in place here. Throws when that fails or
    // when an earlier write failed (the old file then stays as it was).
    virtual void Close();
    // Closes without throwing; a file being replaced is dropped.
    virtual void Abort();

    virtual CString GetFilePath() const { return m_strFilePath; }
    // The name after the last '/'.
    CString GetFileName() const;
    bool IsOpen() const { return m_fd >= 0; }

private:
    void CloseHandle();
    void Discard();

    int m_fd = -1;
    CString m_strFilePath;
    CString m_strTempPath;   // non-empty while the file is being replaced
    bool m_bFailed = false;  // a write failed: the data is incomplete
    int m_nUncaught = 0;     // exceptions in flight when opened
};

// The whole regular file at `path` (below 4 GiB); throws CFileException* when it
// cannot be read whole.
std::vector<BYTE> ReadFileBytes(const CString& path);

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty file whose buffer grows in steps of `growBytes` (0: it cannot grow).
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // Works in the caller's buffer, which the file never frees and never grows
    // past its size. With growBytes 0 the file's length is the buffer's size (a
    // block to read); otherwise the file starts empty and fills the buffer.
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Hands the buffer over and leaves the file empty: an attached buffer goes
    // back to its owner; the file's own buffer (from malloc) must be freed with
    // free(). Read GetLength first.
    BYTE* Detach();

    BOOL Open(const CString& path, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    ULONGLONG GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    // Frees the file's own buffer and leaves the file empty.
    void Close() override;
    void Abort() override { Close(); }
    CString GetFilePath() const override { return CString(); }

private:
    void Reserve(size_t size);
    void FreeBuffer();

    BYTE* m_pBuffer = nullptr;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    size_t m_nPosition = 0;
    UINT m_nGrowBytes;
    bool m_bOwnsBuffer = true;
};
