#pragma once
// What the desktop knows about files: their type names and the programs that open them.
#include "platform/framework/String.h"

// A human name of the file's type ("PNG image"), from its content and name; empty
// when nothing is known.
CString GetFileTypeName(const CString& path);

// Opens the file with the desktop's associated program. The path is handed over as
// one argument, never through a shell. True when the opener was started.
bool ShellOpen(const CString& path);
