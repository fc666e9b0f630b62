#pragma once
// Where the program finds what it ships with and where it keeps its own files.
#include "platform/framework/String.h"

// The full path of the running executable.
CString GetProgramPath();
// The folder of the running executable, ending in '/'.
CString GetProgramFolder();
// $XDG_DATA_HOME/Frel30/ (default ~/.local/share/Frel30/), created with mode 0700
// along with any missing parents, ending in '/'. When it cannot be made the path is
// still returned (and the reason written to stderr): writing there then fails with
// its own clear error instead of the program stopping here.
CString GetDataFolder();
