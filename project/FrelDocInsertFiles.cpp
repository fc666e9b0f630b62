// Inserting media files: movies with their sound, sounds, nested projects, files
// dropped on the strips, and custom transitions at the insert point.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "media/AudioFileReader.h"
#include "media/FileKinds.h"
#include "media/FileListSort.h"
#include "media/SequenceNames.h"
#include "media/VideoFileReader.h"
#include "platform/framework/FileException.h"
#include "platform/framework/MessageBox.h"
#include "project/AutoInsertScope.h"
#include "project/FrelDoc.h"
#include "project/PaneAVI.h"
#include "project/PaneDocSound.h"
#include "project/PaneDocVideo.h"
#include "project/PanePict.h"
#include "project/PaneSeq.h"
#include "project/PaneSound.h"
#include "project/PaneTransition.h"
#include "project/services/ProjectServices.h"

namespace {
// Seconds as whole milliseconds, then frames at `rate1000` frames per 1000 s.
int64_t SecondsToFrames(double seconds, int rate1000)
{
    // At a rate of 25000, which is 25 frames per second, 2.5 s is 2500 ms and gives 2500 * 25000 /
    // 1000000 = 62, the half frame being cut off.
    const double ms = std::round(seconds * 1000.0);
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The limits
    // also keep the cast to a 64-bit integer defined.
    if (!(ms > -1e12 && ms < 1e12)) return -1;
    return int64_t(ms) * rate1000 / 1000000;
}

// The range [in, out) of the source, when one was asked for and fits the clip.
void SetSourceRange(CPane& clip, double inSeconds, double outSeconds, int rate1000)
{
    // An out mark of exactly -1 means that no range was asked for.
    if (outSeconds == -1.0) return;
    const int64_t in = SecondsToFrames(inSeconds, rate1000);
    const int64_t length = SecondsToFrames(outSeconds, rate1000) - in;
    // With marks at 2 s and 5 s and a rate of 25000, `in` is 50 and the length 125 - 50 = 75.
    // Reversed, empty or unusable marks leave the clip as it was built, and the upper limits
    // protect the casts to int.
    if (in < 0 || in > INT_MAX || length <= 0 || length > INT_MAX) return;
    clip.SetInPoint(int(in));
    clip.SetLength(int(length));
}

BOOL IsAbsoluteLocalPath(const CString& path) { return !path.empty() && path[0] == '/'; }

void ReportNotInserted(const CString& path, const CString& reason)
{
    AfxMessageBox(FormatString("Cannot insert \"%s\".\n%s", path.c_str(), reason.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

// A file that cannot be read is named to the user, with the reason.
BOOL ReportFileException(const CString& path, CException* e)
{
    // The text is taken before the exception is deleted.
    const CString reason = e->GetErrorMessage();
    e->Delete();
    ReportNotInserted(path, reason.empty() ? CString("The file cannot be read.") : reason);
    return FALSE;
}

// A picture or a picture sequence; one that does not read is named to the user.
template <class Clip>
BOOL InsertPictureClip(CFrelDoc& doc, const CString& path)
{
    try {
        // If the constructor throws, no clip exists yet and the document is unchanged.
        return doc.PlaceVideoClip(new Clip(path, doc.m_nFrameRate, doc.m_nDisplayMode));
    } catch (CMyException* e) {
        e->Report();
        return FALSE;
    } catch (CFileException* e) {
        return ReportFileException(path, e);
    }
}

}

BOOL CFrelDoc::InsertMovieFile(const char* path, double inSeconds, double outSeconds)
{
    const CString name = path ? CString(path) : CString();
    try {
        BOOL hasSound = FALSE;
        {
            // The reader lives only in this block, so it is closed again before the clips open the
            // same file. An exception from it ends the insert before a clip is made.
            CVideoFileReader probe(name, 0);
            hasSound = probe.HasAudio();
        }
        // Held by a unique_ptr because building the sound clip may still throw; the picture is
        // then freed and the document stays as it was.
        auto picture = std::make_unique<CPaneAVI>(name, m_nFrameRate, m_nDisplayMode);
        SetSourceRange(*picture, inSeconds, outSeconds, m_nFrameRate);
        if (hasSound && m_bSoundOn) {
            auto sound = std::make_unique<CPaneSound>(name, m_nFrameRate, m_nDisplayMode);
            // Both halves get the same marks and the same rate, which keeps the sound in step with
            // the picture.
            SetSourceRange(*sound, inSeconds, outSeconds, m_nFrameRate);
            // From here the document owns both clips, whether or not they find a place.
            return AddSoundForMovie(picture.release(), sound.release());
        }
        return PlaceVideoClip(picture.release());
    } catch (CMyException* e) {
        e->Report();
        return FALSE;
    } catch (CFileException* e) {
        return ReportFileException(name, e);
    }
}

BOOL CFrelDoc::InsertSoundFile(const char* path, double inSeconds, double outSeconds)
{
    const CString name = path ? CString(path) : CString();
    try {
        { CAudioFileReader probe(name, 0); }
        auto sound = std::make_unique<CPaneSound>(name, m_nFrameRate, m_nDisplayMode);
        SetSourceRange(*sound, inSeconds, outSeconds, m_nFrameRate);
        // There is no picture to start with, so kNoFrame leaves the start to PlaceSoundClip.
        return PlaceSoundClip(sound.release(), kNoFrame);
    } catch (CMyException* e) {
        e->Report();
        return FALSE;
    } catch (CFileException* e) {
        return ReportFileException(name, e);
    }
}

BOOL CFrelDoc::InsertPictureFile(const CString& path) { return InsertPictureClip<CPanePict>(*this, path); }

BOOL CFrelDoc::InsertSequenceFile(const CString& path) { return InsertPictureClip<CPaneSeq>(*this, path); }

BOOL CFrelDoc::InsertProjectFile(const CString& path)
{
    // Each clip keeps its own copy of the project; this one goes at the end.
    CFrelDoc source(0);
    CString failure;
    // Reading goes into the local document, so a project that fails to load leaves this one
    // untouched.
    if (!source.ReadProjectFile(path, &failure)) {
        ReportNotInserted(path, failure);
        return FALSE;
    }
    try {
        auto picture = std::make_unique<CPaneDocVideo>(path, m_nFrameRate, m_nDisplayMode, source);
        // Sound must be on in both projects; otherwise only the picture is inserted.
        if (source.IsSoundOn() && m_bSoundOn) {
            auto sound = std::make_unique<CPaneDocSound>(path, m_nFrameRate, m_nDisplayMode, source);
            AddSoundForMovie(picture.release(), sound.release());
        } else {
            PlaceVideoClip(picture.release());
        }
    } catch (CException* e) {
        return ReportFileException(path, e);
    }
    return TRUE;
}

// With `at` null the insert point already set stays in force. Paths that do not begin with a slash
// are dropped without a message, while a local file of an unknown kind is reported.
void CFrelDoc::InsertDroppedFiles(const std::vector<CString>& paths, const CPoint* at, BOOL video)
{
    std::vector<CString> files;
    for (const CString& path : paths)
        if (IsAbsoluteLocalPath(path)) files.push_back(path);
    const InsertPreferences& prefs = GetProjectServices().app->m_insertPreferences;
    SortFileList(files, prefs.sort, prefs.sortInvert);
    if (at) SetInsertPoint(at->x, at->y, video);
    const int clipsBefore = GetClipCount();
    {
        // Several files would all aim at the same insert point, so auto insert is asked for to lay
        // them one after another. The scope closes before the insert point is reset.
        CAutoInsertScope autoInsert(files.size() > 1);
        for (const CString& file : files) {
            // The first kind that matches wins, so the order of these tests decides for a file
            // that fits more than one.
            if (IsProjectFile(file)) InsertProjectFile(file);
            else if (IsMovieFile(file)) InsertMovieFile(file.c_str());
            else if (IsSoundFile(file)) InsertSoundFile(file.c_str());
            else if (IsImageFile(file)) {
                // Only a single dropped picture is widened to its sequence. With several, each
                // neighbour in a numbered series would bring in the rest of the series again.
                if (files.size() == 1 && NextSequenceFileExists(file)) InsertSequenceFile(file);
                else InsertPictureFile(file);
            } else {
                ReportNotInserted(file, "It is not a movie, sound, picture or project file.");
            }
        }
    }
    ResetInsertPoint();
    // Clips that were refused a place have still joined the document, so the count, not the
    // results of the inserts, tells whether there is an edit. With no new clip only the views are
    // refreshed.
    if (GetClipCount() != clipsBefore) {
        CommitEdit();
        return;
    }
    UpdateAllViews(nullptr, kHintAll);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
}

void CFrelDoc::InsertFiles(const std::vector<CString>& paths, BOOL sound, double inSeconds, double outSeconds)
{
    // Sorted as a copy, since the caller's list is const.
    std::vector<CString> files = paths;
    const InsertPreferences& prefs = GetProjectServices().app->m_insertPreferences;
    SortFileList(files, prefs.sort, prefs.sortInvert);
    const BOOL one = files.size() == 1;
    // For a single file the user's own insert settings apply; an empty or longer list asks for
    // auto insert.
    CAutoInsertScope autoInsert(!one);
    for (const CString& file : files) {
        // The marks belong to the one file chosen.
        const double in = one ? inSeconds : 0.0, out = one ? outSeconds : -1.0;
        if (sound) InsertSoundFile(file.c_str(), in, out);
        else InsertMovieFile(file.c_str(), in, out);
    }
}

BOOL CFrelDoc::InsertCustomTransition(int commandId)
{
    const int index = commandId - int(kCmdFirstCustomTransition);
    const CTransitionArray& custom = GetProjectServices().app->m_customTransitions;
    // The menu range is fixed while the list of transitions varies, so the index is checked
    // against both. The third id of the range gives index 2 and needs at least three transitions.
    if (index < 0 || index >= kCustomTransitionCommands || index >= int(custom.size())) return FALSE;
    // The new clip is handed over: InsertTransitionAtPoint deletes it if it does not fit.
    return InsertTransitionAtPoint(new CPaneTransition(*custom[size_t(index)], m_nFrameRate));
}

// `clipsBefore` must be taken before the insert. The insert point is used up in either case, but
// an edit is committed only if the number of clips changed, so a failed insert adds no undo step.
void CFrelDoc::EndInsertCommand(int clipsBefore)
{
    ResetInsertPoint();
    if (GetClipCount() != clipsBefore) CommitEdit();
}
