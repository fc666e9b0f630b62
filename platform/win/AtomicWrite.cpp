#include "platform/win/AtomicWrite.h"

#include <algorithm>

#include "platform/framework/File.h"

// The framework's file already replaces a file through a temporary beside it;
// this is the one-call form for callers that hold the whole content in memory.
bool WriteFileAtomically(const CString& path, const void* data, size_t size, CString* error)
{
    CFileException openError;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &openError)) {
        if (error) *error = openError.GetErrorMessage();
        return false;
    }
    try {
        const BYTE* p = static_cast<const BYTE*>(data);
        for (size_t left = size; left > 0;) {
            const UINT n = UINT(std::min<size_t>(left, 1u << 30));
            file.Write(p, n);
            p += n;
            left -= n;
        }
        file.Close();
    } catch (CException* e) {
        if (error) *error = e->GetErrorMessage();
        e->Delete();
        file.Abort();
        return false;
    }
    return true;
}
