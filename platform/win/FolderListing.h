#pragma once
// The entries of one folder, read by its path (the current folder stays as it is).
#include <vector>

#include "platform/framework/String.h"

struct FolderEntry {
    CString name;         // the entry's own name, without the folder
    bool regular = false; // a regular file (a link counts as what it points to)
};

// Every entry but "." and ".." in the order the file system gives; empty when the
// folder cannot be read.
std::vector<FolderEntry> ListFolder(const CString& folder);
