#pragma once
// Opening a file with the program the desktop associates with it.
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class IShell {
public:
    virtual ~IShell() = default;
    // Opens `path` (a local file); TRUE when a program was started.
    virtual BOOL OpenFile(const CString& path) = 0;
};

class CNullShell : public IShell {
public:
    BOOL OpenFile(const CString&) override { return FALSE; }
};

class CScriptedShell : public IShell {
public:
    BOOL OpenFile(const CString& path) override
    {
        m_opened.push_back(path);
        return m_bResult;
    }
    std::vector<CString> m_opened;
    BOOL m_bResult = TRUE;
};
