/*
 * Names a file's type from the MIME database and opens files through xdg-open. ShellOpen makes the
 * path absolute, finds the opener on PATH, then starts it from a grandchild process. The child's
 * exit status and a pipe carry the outcome back, so true means that the opener was started, not
 * that it managed to open the file.
 */
#include "platform/win/Shell.h"

#include <QMimeDatabase>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CString GetFileTypeName(const CString& path)
{
    if (path.empty()) return CString();
    QMimeDatabase db;
    QMimeType type = db.mimeTypeForFile(QString::fromUtf8(path.data(), qsizetype(path.size())));
    if (!type.isValid()) return CString();
    return type.comment().toUtf8().toStdString();
}

namespace {
CString FindOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    CString dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing ':' give one last empty entry: for "/bin:" start becomes 5, equal to
    // the size, and the current folder is tried.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == CString::npos) end = dirs.size();
        CString dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        CString candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return CString();
}
}

bool ShellOpen(const CString& path)
{
    if (path.empty() || path.find('\0') != CString::npos) return false;
    // An absolute path is never taken for an option ("-x") or a URL ("a:b").
    CString target = path;
    if (target[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return false;
        target = CString(cwd) + "/" + target;
    }
    // Searched before the fork, so that the forked processes need no memory allocation, which
    // could deadlock if another thread held the heap lock.
    CString opener = FindOnPath("xdg-open");
    if (opener.empty()) return false;
    char* argv[] = {const_cast<char*>("xdg-open"), target.data(), nullptr};

    // The exec's outcome comes back through a close-on-exec pipe: EOF means it ran.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    // Double fork: the opener is adopted by init, so no zombie is left behind.
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(opener.c_str(), argv, environ);
            int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or be flushed twice.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // While the parent held its own write end, the read below could never reach EOF.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do {
        n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    // A failed exec sends its errno, so n is above 0; a failed second fork shows as exit status 1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}
