#pragma once
// A failure of the archive: bad or truncated persistent data, or misuse of the archive.
#include "platform/framework/Exception.h"

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        generic,
        readOnly,   // writing to a loading archive
        endOfFile,
        writeOnly,  // reading from a storing archive
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, const CString& fileName = CString())
        : m_cause(cause), m_strFileName(fileName)
    {
    }

    CString GetErrorMessage() const override;

    int m_cause;
    CString m_strFileName;
    // badClass: the name of the class that was found, when one was read.
    CString m_strClassName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString());
