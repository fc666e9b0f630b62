#pragma once
// A failure of the file layer: the cause, the system's error number and the file.
#include "platform/framework/Exception.h"

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const CString& fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }

    CString GetErrorMessage() const override;
    // The cause that matches a system error number (errno).
    static int OsErrorToException(LONG osError);
    // Throws `new CFileException` for a system error number.
    [[noreturn]] static void ThrowOsError(LONG osError, const CString& fileName = CString());

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const CString& fileName = CString());
