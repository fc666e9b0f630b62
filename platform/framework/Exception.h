#pragma once
// Exceptions are thrown by pointer and ended by the catcher with Delete().
#include "platform/framework/Object.h"
#include "platform/framework/String.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override = default;
    // Frees the exception when it was made with auto-delete (the normal case).
    void Delete();
    // A text for the user; the base has none.
    virtual CString GetErrorMessage() const { return CString(); }

    BOOL m_bAutoDelete;
};
