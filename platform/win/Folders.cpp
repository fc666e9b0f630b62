/*
 * Finds the program's own location through /proc/self/exe and builds a private per-user folder for
 * its data. Both folder results end in '/', so a file name can be appended directly. The base of
 * the data path comes from the environment first, then from the account database, and the folders
 * are then made one level at a time.
 */
#include "platform/win/Folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <pwd.h>

namespace {
CString WithSlash(CString s)
{
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

CString HomeFolder()
{
    // An empty HOME counts as unset, and the account's passwd entry decides.
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
    return CString();
}

// mkdir -p with mode 0700 for every folder it makes; existing folders keep their mode.
bool MakeFolders(const CString& path, CString& error)
{
    // Starting at 1 skips the leading '/': "/a/b" makes "/a", then "/a/b" when i reaches the size.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        CString part = path.substr(0, i);
        if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
        error = part + ": " + std::strerror(errno);
        return false;
    }
    // EEXIST is also what mkdir gives for a plain file, so the end result is checked here.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + ": not a folder";
        return false;
    }
    return true;
}
}

CString GetProgramPath()
{
    char buf[4096];
    // readlink adds no NUL, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n <= 0 ? CString() : CString(buf, size_t(n));
}

CString GetProgramFolder()
{
    const CString exe = GetProgramPath();
    size_t slash = exe.rfind('/');
    return slash == CString::npos ? CString("./") : exe.substr(0, slash + 1);
}

CString GetDataFolder()
{
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    CString base = (xdg && xdg[0] == '/') ? CString(xdg) : WithSlash(HomeFolder()) + ".local/share";
    CString folder = WithSlash(base) + "Frel30";
    CString error;
    if (!MakeFolders(folder, error)) std::fprintf(stderr, "Cannot make the data folder %s\n", error.c_str());
    return folder + '/';
}
