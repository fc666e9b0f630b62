#include "media/FileListSort.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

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
    struct statx st {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) return 0;
    if (st.stx_mask & STATX_BTIME) return st.stx_btime.tv_sec;
    return st.stx_mtime.tv_sec;
}

uintmax_t SizeOf(const CString& path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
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
