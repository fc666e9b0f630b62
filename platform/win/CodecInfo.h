#pragma once
// What the system knows of a video codec named by its four-character code.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

struct ICINFO {
    DWORD fccType = 0;
    DWORD fccHandler = 0;
    CString szName;         // short name
    CString szDescription;  // long name
};

// Describes the video codec `fccHandler` (the stream type is not needed to find
// it); FALSE when no codec has that code. Code 0 names no codec.
BOOL ICInfo(DWORD fccType, DWORD fccHandler, ICINFO* info);
