#pragma once
// The auto-save files of the data folder's "AutoSave": each running document holds
// the lock file beside its own, so a file whose lock can be taken was left behind
// by a program that ended abnormally and is what Recover offers.
#include <cstdint>
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

struct AutoSaveFileInfo {
    CString file;   // the auto-save file
    CString title;  // the project's title
    CString path;   // the project file it was opened from or saved to; empty if never saved
    int64_t time = 0;  // last written, seconds since 1970 (UTC)
};

// The folder of the auto-save files, ending in '/'.
CString GetAutoSaveFolder();
// TRUE for an "AS*.tmp" name directly in the auto-save folder.
BOOL IsAutoSaveFilePath(const CString& file);
// The lock file beside an auto-save file (its name does not end in ".tmp").
CString AutoSaveLockPath(const CString& file);
// "AS*.tmp" in the auto-save folder that no running document holds and whose title
// and path read, in name order. The others are left out and left alone.
std::vector<AutoSaveFileInfo> ListAutoSaveFiles();
// TRUE as soon as one file ListAutoSaveFiles would list is found.
BOOL AnyAutoSaveFileLeft();
// Deletes a left-behind auto-save file and its lock file; FALSE, touching nothing,
// when it is not an auto-save file or a running document holds it.
BOOL DeleteAutoSaveFile(const CString& file);
// Reads the title and path an auto-save file starts with; FALSE when they do not read.
BOOL ReadAutoSaveHeader(const CString& file, CString& title, CString& path);
