/*
 * Reads a folder with readdir and classifies its entries through stat, which needs the folder's
 * path put before the bare name.
 */
#include "platform/win/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

std::vector<FolderEntry> ListFolder(const CString& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return entries;
    const CString prefix = !folder.empty() && folder.back() == '/' ? folder : folder + '/';
    while (const dirent* e = readdir(dir)) {
        const CString name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        // When stat fails, as for a dangling link, the entry is still listed, as not regular.
        const bool regular = stat((prefix + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        entries.push_back({name, regular});
    }
    closedir(dir);
    return entries;
}
