#pragma once
// Names of the pictures of a numbered sequence (frame0001.bmp, frame0002.bmp, ...).
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// The path of the picture `step` places after this one: the trailing digits of the
// file title (never its first character) plus `step`, zero-padded to at least their
// count. A title without trailing digits gets the step appended.
CString NextSequenceFileName(const CString& path, int step);
// TRUE when the picture after this one exists.
BOOL NextSequenceFileExists(const CString& path);
