#pragma once
// The project file type made known to the desktop: a desktop entry that opens
// *.frp files with the program, and their MIME type, under $XDG_DATA_HOME.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// `dataHome`: the folder holding applications/ and mime/, ending in '/'. Files
// already holding the same text are left alone. FALSE when one could not be written.
BOOL RegisterProjectFileType(const CString& programPath, const CString& dataHome);
