#pragma once
// The opening loop every clip with a source file shares: a relative path is taken
// from the folder of the project being loaded; a file that does not open throws the
// framework's file exception, or, while a project loads, offers Skip, Find and Cancel.
#include <functional>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

class CPane;

// The missing-file dialog's text for `path`.
CString MissingFileMessage(const CString& path);

// Calls `tryOpen` until it answers TRUE. Interactive: Skip marks the clip missing and
// answers FALSE; Find asks `find` for another path (FALSE when the user cancels) and
// tries again. Throws the file exception when not interactive, on Cancel and on a
// cancelled Find.
BOOL OpenClipFile(CPane& clip, BOOL interactive, const std::function<BOOL()>& tryOpen,
                  const std::function<BOOL(CString& path)>& find);

// The lower-case extension of `path`, dot included ("" when it has none).
CString LowerExtension(const CString& path);
// TRUE when `ext` occurs in the text of filter string `filterId`.
BOOL FilterNamesExtension(UINT filterId, const CString& ext);
// The media files' Find dialog: the chooser opens on "*" plus the path's extension,
// with the filter of string `filterId` and filter `filterIndex` (1-based) chosen.
BOOL FindMediaFile(CString& path, UINT filterId, int filterIndex);
