#include "media/FileListSort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/framework/File.h"
#include "platform/win/Shell.h"

namespace {
template <class T>
int Sign(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareBytes(const CString& a, const CString& b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    return Sign(a.size(), b.size());
}

int64_t CreationSeconds(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) ? status.m_ctime : 0;
}

ULONGLONG SizeOf(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) ? status.m_size : 0;
}
}

int CompareFileNames(const CString* a, const CString* b) { return CompareBytes(*a, *b); }

int CompareFileTypes(const CString* a, const CString* b)
{
    return CompareBytes(GetFileTypeName(*a), GetFileTypeName(*b));
}

// Signs rather than differences: sizes and times do not fit the result.
int CompareFileSizes(const CString* a, const CString* b) { return Sign(SizeOf(*a), SizeOf(*b)); }

int CompareFileDates(const CString* a, const CString* b) { return Sign(CreationSeconds(*a), CreationSeconds(*b)); }

void SortFileList(std::vector<CString>& files, int key, BOOL bDescending)
{
    int (*compare)(const CString*, const CString*) = nullptr;
    switch (key) {
    case FILESORT_NAME: compare = CompareFileNames; break;
    case FILESORT_TYPE: compare = CompareFileTypes; break;
    case FILESORT_SIZE: compare = CompareFileSizes; break;
    case FILESORT_DATE: compare = CompareFileDates; break;
    default: return;
    }
    if (files.size() < 2) return;
    // Bubble sort: stable, and few files are dropped at once. n passes always suffice,
    // so a file that changes while it is sorted cannot keep the loop going.
    for (size_t pass = 0; pass < files.size(); ++pass) {
        bool swapped = false;
        for (size_t i = 1; i < files.size(); ++i) {
            const int c = compare(&files[i - 1], &files[i]);
            if (bDescending ? c < 0 : c > 0) {
                std::swap(files[i - 1], files[i]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}
