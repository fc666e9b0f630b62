#include "platform/win/AtomicWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Fail(CString* error, const CString& what, int err)
{
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// The process umask, read without changing it (umask() would race other threads).
mode_t CurrentUmask()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 022;
    char line[256];
    unsigned mask = 022;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    std::fclose(f);
    return mode_t(mask & 0777);
}

CString FolderOf(const CString& path)
{
    size_t slash = path.rfind('/');
    if (slash == CString::npos) return ".";
    return slash == 0 ? CString("/") : path.substr(0, slash);
}
}

bool WriteFileAtomically(const CString& path, const void* data, size_t size, CString* error)
{
    if (path.empty()) return Fail(error, "(no file name)", ENOENT);
    if (path.back() == '/') return Fail(error, path, EISDIR);
    // A target that is a folder would be replaced by rename only if empty; refuse it outright.
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Fail(error, path, EISDIR);

    CString tmpl = path + ".XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd < 0) return Fail(error, path, errno);
    // mkstemp makes the file 0600; give a new file the usual mode, an old one its own.
    mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    int err = 0;
    if (fchmod(fd, mode) != 0) err = errno;

    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (!err && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
        } else {
            p += n;
            left -= size_t(n);
        }
    }
    if (!err && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && rename(tmpl.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        unlink(tmpl.c_str());
        return Fail(error, path, err);
    }
    // Make the rename itself durable.
    int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
