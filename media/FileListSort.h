#pragma once
// Ordering lists of files for insertion: by name, type, size or date.
#include <vector>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Sort keys.
constexpr int FILESORT_NONE = 0;
constexpr int FILESORT_NAME = 1;
constexpr int FILESORT_TYPE = 2;
constexpr int FILESORT_SIZE = 3;
constexpr int FILESORT_DATE = 4;

// Sorts `files` in place by `key` (0 or a key outside 0..4: unchanged), ascending or
// descending. Equal files keep their order.
void SortFileList(std::vector<CString>& files, int key, BOOL bDescending);

// Negative, zero or positive as the first file comes before, with or after the second.
// Byte-wise order of the paths (UTF-8 bytes compare in character order).
int CompareFileNames(const CString* a, const CString* b);
// Byte-wise order of the desktop's type names of the two files.
int CompareFileTypes(const CString* a, const CString* b);
// Order of the sizes; a file that cannot be read counts as empty.
int CompareFileSizes(const CString* a, const CString* b);
// Order of the creation times in seconds (the modification time where the file
// system keeps no creation time); a file that cannot be read counts as time 0.
int CompareFileDates(const CString* a, const CString* b);
