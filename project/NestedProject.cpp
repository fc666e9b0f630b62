/*
 * Copies, stores and reads a project that lives inside a clip of another project, and converts
 * between clip frames and nested frames. Copying and reading run under a keeper that restores the
 * global load folder, and reading also counts its depth; both are undone when an exception leaves.
 * Steps are in ten-thousandths, so a step of 10000 plays one nested frame per clip frame.
 */
#include "project/NestedProject.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/File.h"
#include "platform/win/WinTypes.h"
#include "project/FrelDoc.h"
#include "project/PaneSound.h"
#include "project/PaneVideo.h"
#include "project/SourceStep.h"

namespace {
// Nested reads recurse through CFrelDoc::Serialize, which takes only the archive, so the depth is
// kept outside the calls.
int g_nNestingDepth = 0;

// One level of nested reading; the level past the limit is refused before anything is read.
class CNestingLevel {
public:
    CNestingLevel()
    {
        // Thrown before the increment: the destructor does not run for an object whose constructor
        // threw, so the count stays balanced. Depths 0 to 31 pass and the next level is refused.
        if (g_nNestingDepth >= kMaxNestingDepth) AfxThrowArchiveException(CArchiveException::generic);
        ++g_nNestingDepth;
    }
    ~CNestingLevel() { --g_nNestingDepth; }
    CNestingLevel(const CNestingLevel&) = delete;
    CNestingLevel& operator=(const CNestingLevel&) = delete;
};

// Puts the load folder back however the work ends: reading a project sets it to
// that project's folder for good.
class CLoadFolderKeeper {
public:
    CLoadFolderKeeper() : m_folder(g_strLoadFolder) {}
    ~CLoadFolderKeeper() { g_strLoadFolder = m_folder; }
    const CString& Folder() const { return m_folder; }
    CLoadFolderKeeper(const CLoadFolderKeeper&) = delete;
    CLoadFolderKeeper& operator=(const CLoadFolderKeeper&) = delete;

private:
    CString m_folder;
};

bool WritesToNamedFile(CArchive& ar) { return ar.GetFile() && !ar.GetFile()->GetFilePath().empty(); }
}

std::unique_ptr<CFrelDoc> CopyNestedProject(const CFrelDoc& nested)
{
    const CLoadFolderKeeper keeper;
    return std::make_unique<CFrelDoc>(nested);
}

std::unique_ptr<CFrelDoc> CopyNestedProject(const CFrelDoc& source, int rate, int* ownRate)
{
    std::unique_ptr<CFrelDoc> doc = CopyNestedProject(source);
    // Read before SetFrameRate, which replaces it.
    if (ownRate) *ownRate = doc->GetFrameRate();
    doc->SetFrameRate(rate);
    return doc;
}

void WriteNestedProject(CArchive& ar, CFrelDoc& nested)
{
    // Storing makes the project path the file's; the nested project keeps its own.
    const CString path = nested.GetProjectPath();
    // Without a named file there is no folder for clip paths to be relative to, so the path is
    // emptied while storing.
    if (!WritesToNamedFile(ar)) nested.SetProjectPath(CString());
    try {
        nested.Serialize(ar);
    } catch (...) {
        // The path is put back on failure too, or the open project would keep the one used for
        // storing.
        nested.SetProjectPath(path);
        throw;
    }
    nested.SetProjectPath(path);
}

std::unique_ptr<CFrelDoc> ReadNestedProject(CArchive& ar, const CString& path)
{
    // Declared first, so too deep a level is refused before a document is created.
    const CNestingLevel level;
    const CLoadFolderKeeper keeper;
    auto doc = std::make_unique<CFrelDoc>(1);
    // Relative paths inside were written against the outer project's folder.
    doc->SetProjectPath(keeper.Folder() + "nested");
    doc->Serialize(ar);
    // The final path is set only after reading, because the clips' relative paths are resolved
    // against the temporary one.
    doc->SetProjectPath(path);
    return doc;
}

int NestedFrameAt(const CPane& clip, double t) { return TruncToInt(std::trunc(SourcePosition(clip, t))); }

// 300 nested frames at step 20000 give 150 clip frames; a step of 0 or less gives 0 instead of a
// division by it.
double NestedSourceLength(const CPane& clip, int duration)
{
    return clip.m_dStep > 0.0 ? double(duration) * 10000.0 / clip.m_dStep : 0.0;
}

BOOL IsValidNestedLength(const CPane& clip, int duration, int length)
{
    if (length <= 0) return FALSE;
    if (clip.m_bUseStopFrame) return TRUE;
    // The added 5000 is half a nested frame of rounding: 3 frames at step 5000 allow a length up
    // to 35000 / 5000 = 7, where NestedSourceLength gives 6.
    return clip.m_dStep > 0.0 && (double(duration) * 10000.0 + 5000.0) / clip.m_dStep >= length;
}

void SetNestedLength(CPane& clip, int duration, int length)
{
    if (length < 1) return;
    if (IsValidNestedLength(clip, duration, length)) {
        clip.m_marks[1] = DWORD(int64_t(clip.m_marks[0]) + length);
        return;
    }
    // A length that does not fit puts the out-point at the source's end, not at in-point plus
    // length: with 100 frames, step 10000, in-point 20 and length 150 the out-point becomes 100
    // and the length 80.
    clip.m_marks[1] = TruncToMark(NestedSourceLength(clip, duration));
}

int ClampNestedLeftEdge(const CPane& clip, int x) { return ClampSourceLeftEdge(clip, x); }

int ClampNestedRightEdge(const CPane& clip, int duration, int x)
{
    return ClampSourceRightEdge(clip, NestedSourceLength(clip, duration), x);
}

void SetNestedPlayback(CFrelDoc& doc, BOOL video, BOOL begin)
{
    for (CPane* pane : video ? doc.GetVideoClips() : doc.GetSoundClips()) {
        // Hidden clips get neither call, so a clip's visibility must stay the same from begin to
        // end for its calls to pair up.
        if (!pane->IsVisible()) continue;
        if (auto* picture = dynamic_cast<CPaneVideo*>(pane)) {
            if (begin) picture->BeginPlayback();
            else picture->EndPlayback();
        } else if (auto* sound = dynamic_cast<CPaneSound*>(pane)) {
            if (begin) sound->BeginPlayback();
            else sound->EndPlayback();
        }
    }
}
