#include "media/FileKinds.h"

#include "lib/Orvex97/Orvex97.h"
#include "media/AudioFileReader.h"
#include "media/VideoFileReader.h"
#include "platform/win/SplitPath.h"

namespace {
// The formats text is a few kilobytes; a bigger answer is not believed.
constexpr int kMaxFormatsText = 1 << 20;

// Whether `ext` (with its dot) is one of the "*.ext" patterns of the formats text.
bool ListsExtension(const CString& text, const CString& ext)
{
    for (size_t star = text.find('*'); star != CString::npos; star = text.find('*', star + 1)) {
        const size_t end = text.find_first_of(";)|, (*", star + 1);
        const CString pattern = text.substr(star + 1, end == CString::npos ? CString::npos : end - star - 1);
        if (pattern == ext) return true;
    }
    return false;
}
}

BOOL IsProjectFile(const CString& path) { return AsciiLower(SplitPath(path).ext) == ".frp" ? TRUE : FALSE; }

BOOL IsImageFile(const CString& path)
{
    if (path.empty()) return FALSE;
    // A name without an extension is not taken for a picture.
    const CString ext = AsciiLower(SplitPath(path).ext);
    if (ext.size() < 2) return FALSE;
    const int size = Orv_FillReadFormatsInfo(nullptr, 0);
    if (size <= 0 || size > kMaxFormatsText) return FALSE;
    CString text(size_t(size), '\0');
    if (Orv_FillReadFormatsInfo(text.data(), size) <= 0) return FALSE;
    for (char& c : text)
        if (c == '\0') c = '|';
    return ListsExtension(AsciiLower(text), ext) ? TRUE : FALSE;
}

BOOL IsMovieFile(const CString& path)
{
    return OpensWithoutMyException([&] { CVideoFileReader reader(path, 0); });
}

BOOL IsSoundFile(const CString& path)
{
    return OpensWithoutMyException([&] { CAudioFileReader reader(path, 0); });
}
