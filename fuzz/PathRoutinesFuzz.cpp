// The path routines on names from files: cutting, shortening, prefixes and the names of
// numbered sequences.
#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "media/FileRoutines.h"
#include "platform/win/SplitPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput in({data, size});
    // Gives -16 to 239, so zero and negative limits are tried too.
    const int maxChars = in.Byte() - 16;
    // An odd byte takes a full 32-bit step, an even one a small step from -128 to 127.
    const int step = in.Byte() % 2 ? in.Int() : in.Byte() - 128;
    const CString path = in.Text();
    const CString prefix = in.Text();

    const CString shortened = ShortenPath(path, maxChars);
    const PathParts parts = SplitPath(path);
    const size_t n = size_t(std::max(maxChars, 1));
    const bool hasExt = !parts.ext.empty();
    const size_t e = hasExt ? parts.ext.size() - 1 : 0;
    // Shortening needs room for one leading character, three dots and the extension without its
    // dot. For ".jpg" e is 3, so a limit below 7 must leave the path unchanged.
    if (path.size() <= n || (hasExt && n < 3 + e + 1)) {
        // Without an extension a limit of 1 or 2 may still give the three dots, hence the lower
        // bound of 3 below.
        if (shortened != path) fuzz::Broken("a path that fits or has no room for a start was shortened");
    } else if (shortened.size() > std::max<size_t>(n, 3) || shortened.find("...") == CString::npos) {
        fuzz::Broken("a shortened path is longer than asked or has no dots");
    }

    GetFileNameExt(path);
    GetFileFolder(path);
    IsFullPath(path);
    IsImageFile(path);
    IsProjectFile(path);
    CString stripped = path;
    StripPathPrefix(prefix, stripped);
    if (stripped.size() > path.size()) fuzz::Broken("a stripped prefix made the path longer");
    NextSequenceFileName(path, step);
    MakePath(parts.drive, parts.dir, parts.fname, parts.ext);
    return 0;
}
