/*
 * Opens a clip's source file, asking the user for help when it is missing. OpenClipFile loops over
 * the caller's two callbacks: one tries the clip's current path, the other replaces it. The
 * remaining functions supply the dialog text and a chooser that a `find` callback can use.
 */
#include "project/ClipFileOpening.h"

#include "media/PathRoutines.h"
#include "platform/framework/FileChooser.h"
#include "platform/framework/FileException.h"
#include "platform/win/SplitPath.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
constexpr UINT kIdsCannotFindClipFile = 33;
}

CString MissingFileMessage(const CString& path)
{
    CString text = LoadString(kIdsCannotFindClipFile);
    const size_t at = text.find("%s");
    // Plain replacement, not printf formatting, so percent signs in the path do no harm.
    if (at != CString::npos) text.replace(at, 2, path);
    return text;
}

BOOL OpenClipFile(CPane& clip, BOOL interactive, const std::function<BOOL()>& tryOpen,
                  const std::function<BOOL(CString& path)>& find)
{
    for (;;) {
        // Inside the loop, so a relative path returned by `find` is completed too. The result is
        // stored in the clip and appears in messages and exceptions.
        if (!IsFullPath(clip.m_strPath)) clip.m_strPath = g_strLoadFolder + clip.m_strPath;
        if (tryOpen()) return TRUE;
        if (!interactive) AfxThrowFileException(CFileException::fileNotFound, -1, clip.m_strPath);
        const int answer = GetProjectServices().dialogs->RunMissingFile(MissingFileMessage(clip.m_strPath));
        if (answer == kMissingSkip) {
            clip.m_bMissing = TRUE;
            return FALSE;
        }
        if (answer != kMissingFind) AfxThrowFileException(CFileException::fileNotFound, -1, clip.m_strPath);
        // `find` works on a copy: if it is cancelled, the clip and the exception keep the path
        // that failed.
        CString name = clip.m_strPath;
        if (!find(name)) AfxThrowFileException(CFileException::fileNotFound, -1, clip.m_strPath);
        clip.m_strPath = name;
    }
}

CString LowerExtension(const CString& path)
{
    CString ext = SplitPath(path).ext;
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext;
}

BOOL FilterNamesExtension(UINT filterId, const CString& ext)
{
    // A case-sensitive substring search, so the extension must be in the same case as the filter
    // text.
    return LoadString(filterId).find(ext) != CString::npos;
}

BOOL FindMediaFile(CString& path, UINT filterId, int filterIndex)
{
    FileChooserRequest request;
    request.filter = LoadString(filterId);
    // For "A.AVI" this gives "*.avi".
    request.initialPath = "*" + LowerExtension(path);
    request.filterIndex = filterIndex;
    CString chosen;
    if (!ChooseFile(request, chosen)) return FALSE;
    path = chosen;
    return TRUE;
}
