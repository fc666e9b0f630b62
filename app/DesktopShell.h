#pragma once
// The shell opener of the running program: the desktop's associated program.
#include "project/services/Shell.h"

class CDesktopShell : public IShell {
public:
    BOOL OpenFile(const CString& path) override;
};
