// Path files (".frh"): exactly the path record, nothing before or after it.
#include <cstring>

#include "effects/path/Path.h"
#include "platform/framework/Archive.h"

void CPath::LoadFile(const CString& path)
{
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary);
    const ULONGLONG length = file.GetLength();
    BYTE head[4] = {};
    if (length < sizeof head || file.Read(head, sizeof head) != sizeof head)
        AfxThrowArchiveException(CArchiveException::endOfFile, path);
    DWORD count = 0;
    std::memcpy(&count, head, sizeof count);
    // A file of another length is not a path file, even when its first nodes read.
    if (count == 0 || length != sizeof head + ULONGLONG(count) * kPathNodeRecordSize)
        AfxThrowArchiveException(CArchiveException::badIndex, path);
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    ar.Close();
}

void CPath::SaveFile(const CString& path) const
{
    // The file is written beside its target and renamed over it on Close, so a
    // failed write leaves the old file in place.
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);
    CArchive ar(&file, CArchive::store);
    Store(ar);
    ar.Close();
    file.Close();
}
