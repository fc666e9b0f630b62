#pragma once
// The one exception the program's own media and image code throws: a code,
// thrown by pointer, ended by the catcher (Report ends it itself).
#include "platform/framework/Exception.h"
#include "platform/win/WinTypes.h"

class CMyException : public CException {
    DECLARE_DYNAMIC(CMyException)
public:
    // Codes: 1 movie graph not created, 2 out of memory for an image,
    // 3 picture not read or bitmap resource missing, 4 reserved,
    // 5 compressor or connection failed, 6 movie graph would not run,
    // 7 video reader graph call failed, 8 audio reader graph call failed.
    explicit CMyException(LONG nCode) : CException(TRUE), m_nCode(nCode) {}

    // Shows the message for a positive code (OK box, no icon), then deletes
    // the exception for every code: the caller must not touch it afterwards.
    void Report();

    LONG m_nCode;
};
