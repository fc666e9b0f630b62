/*
 * Builds temporary file names and, when asked for a free one, claims it by creating an empty file.
 */
#include "platform/win/TempFileName.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
CString BuildName(const CString& folder, const CString& prefix, UINT number)
{
    CString path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + prefix.substr(0, 3) + FormatString("%X.tmp", number);
}
}

UINT GetTempFileName(const CString& folder, const CString& prefix, UINT unique, CString& name, UINT firstTry)
{
    if (unique != 0) {
        name = BuildName(folder, prefix, unique);
        return unique;
    }
    UINT number = firstTry & 0xFFFF;
    // Meets each 16-bit number once wherever it starts: 0xFFFF is followed by 0, which is skipped,
    // then 1.
    for (UINT tries = 0; tries <= 0xFFFF; ++tries, number = (number + 1) & 0xFFFF) {
        if (number == 0) continue;
        const CString path = BuildName(folder, prefix, number);
        // O_EXCL makes the existence test and the creation one step, so two processes cannot claim
        // the same name.
        const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            name = path;
            return number;
        }
        // Only a taken name is worth another number; any other failure stays.
        if (errno != EEXIST) return 0;
    }
    return 0;
}
