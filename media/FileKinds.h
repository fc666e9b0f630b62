#pragma once
// What kind of media a file is. Each test answers yes or no.
#include "media/MyException.h"
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// TRUE when the extension, lower-cased, is ".frp".
BOOL IsProjectFile(const CString& path);
// TRUE when the path's extension is one of the picture library's readable formats.
BOOL IsImageFile(const CString& path);
// TRUE when a movie reader opens on the path.
BOOL IsMovieFile(const CString& path);
// TRUE when a sound reader opens on the path.
BOOL IsSoundFile(const CString& path);

// Runs `open`: TRUE when it returns, FALSE when it throws a CMyException, which is
// deleted here. Any other exception passes on to the caller.
template <class Open>
BOOL OpensWithoutMyException(Open&& open)
{
    try {
        open();
        return TRUE;
    } catch (CMyException* e) {
        e->Delete();
        return FALSE;
    }
}
