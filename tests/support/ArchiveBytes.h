#pragma once
// Archive round trips in memory for record tests.
#include <vector>

#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/File.h"

// The bytes an archive writes when `write` stores into it.
template <class Write>
std::vector<BYTE> ArchiveBytes(Write write)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const size_t n = size_t(file.GetLength());
    std::vector<BYTE> bytes(n);
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(n));
    return bytes;
}

// Loads from `bytes` through `read`; the archive's exception, if any, passes on.
template <class Read>
void LoadBytes(const std::vector<BYTE>& bytes, Read read)
{
    std::vector<BYTE> copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// The cause of the archive exception loading `bytes` through `read` ends with; -1 for none.
template <class Read>
int LoadCause(const std::vector<BYTE>& bytes, Read read)
{
    try {
        LoadBytes(bytes, read);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}
