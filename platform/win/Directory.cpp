/*
 * Makes a folder through mkdir; the process umask can narrow the mode.
 */
#include "platform/win/Directory.h"

#include <sys/stat.h>

BOOL CreateDirectory(const CString& path) { return mkdir(path.c_str(), 0700) == 0; }
