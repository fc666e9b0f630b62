/*
 * Steps the number at the end of a file title, keeping folder and extension, and tests whether the
 * next file is there.
 */
#include "media/SequenceNames.h"

#include <cctype>

#include "platform/framework/File.h"
#include "platform/win/SplitPath.h"

namespace {
// Digits that a 64-bit number holds whatever they are; longer runs keep their
// leading digits in the unchanged prefix.
constexpr size_t kMaxDigits = 18;
}

CString NextSequenceFileName(const CString& path, int step)
{
    const PathParts parts = SplitPath(path);
    const CString& title = parts.fname;
    size_t start = title.size();
    // Stopping at index 1 keeps the first character: title "123" steps only its "23" and becomes
    // "124".
    while (start > 1 && std::isdigit(static_cast<unsigned char>(title[start - 1])) && title.size() - start < kMaxDigits)
        --start;
    const size_t digits = title.size() - start;
    CString number;
    if (digits == 0) {
        number = FormatString("%i", step);
    } else {
        const long long value = std::stoll(title.substr(start));
        // The digit count is a minimum width: step 1 turns "a09" into "a10" and "a99" into "a100".
        number = FormatString("%0*lld", int(digits), value + step);
    }
    return parts.drive + parts.dir + title.substr(0, start) + number + parts.ext;
}

BOOL NextSequenceFileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(NextSequenceFileName(path, 1), status);
}
