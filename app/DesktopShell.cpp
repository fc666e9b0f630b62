/*
 * Opens files through the platform's shell opener, giving its result as BOOL.
 */
#include "app/DesktopShell.h"

#include "platform/win/Shell.h"

BOOL CDesktopShell::OpenFile(const CString& path) { return ShellOpen(path) ? TRUE : FALSE; }
