#pragma once
// Named data formats exchanged by drag and drop. Each format travels under a MIME
// type, so the user interface maps the program's data onto its toolkit's drag
// objects without knowing what the formats hold.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

using CLIPFORMAT = UINT;

// The list of dropped files; it travels as text/uri-list.
constexpr CLIPFORMAT CF_HDROP = 15;

// The format registered under `name` (compared without regard to case); the same
// name gives the same format for the program's lifetime. 0 for an empty name.
CLIPFORMAT RegisterClipboardFormat(const char* name);
// The MIME type a format travels under: text/uri-list for the file list,
// "application/x-" and the lower-case name for a registered format, empty otherwise.
CString GetClipboardFormatMimeType(CLIPFORMAT format);
// The format travelling under `mimeType` (compared without regard to case), 0 when
// none does.
CLIPFORMAT GetClipboardFormatOfMimeType(const CString& mimeType);
