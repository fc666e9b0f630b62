/*
 * Plays a run of numbered picture files as a clip with an adjustable speed. Open checks the first
 * file and counts those that follow; the count and m_dStep give the source length, which bounds
 * the clip's length and edges. For a frame, PictureAt turns clip time into a picture index, the
 * index becomes a file name, and GetPictureFrame reads that file. The strip uses the same index as
 * its cache key, so cells and composed frames agree on the picture.
 */
#include "project/PaneSeq.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "media/FileRoutines.h"
#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/File.h"
#include "platform/gdi/DC.h"
#include "platform/win/SplitPath.h"
#include "project/ClipMath.h"
#include "project/FrelDoc.h"
#include "project/SourceStep.h"
#include "project/StripCells.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPaneSeq, CPaneVideo, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsSequence = 96;
constexpr int kSequenceInfoTemplate = 292;
constexpr COLORREF kUncachedCell = RGB(250, 49, 5);

bool FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE;
}
}

CPaneSeq::CPaneSeq(const CString& path, int rate, int displayMode) : CPaneVideo(path, rate, displayMode)
{
    // Open must come first: the out mark below is the count it finds. A step of 10000 then
    // advances one picture per project frame.
    Open(FALSE);
    m_marks[0] = 0;
    m_marks[1] = DWORD(m_nPictureCount);
    m_dStep = m_dBaseStep = 10000.0;
    if (m_strAlias.empty()) m_strAlias = SplitPath(m_strPath).fname;
}

CPaneSeq::CPaneSeq(const CPaneSeq& other) : CPaneVideo(other), m_nPictureCount(other.m_nPictureCount)
{
    Open(FALSE);
}

BOOL CPaneSeq::Open(BOOL interactive)
{
    // A skipped file returns before counting and leaves m_nPictureCount as it was, which Serialize
    // relies on.
    if (!OpenPictureFile(*this, interactive)) return FALSE;
    CountPictures();
    return TRUE;
}

void CPaneSeq::CountPictures()
{
    int count = 0;
    CString name = m_strPath;
    // Names are built from the first file and an offset, and the first gap ends the run: with
    // files 1, 2 and 4 present the count is 2.
    while (count < INT_MAX && FileExists(name)) {
        ++count;
        name = NextSequenceFileName(m_strPath, count);
    }
    m_nPictureCount = count;
}

void CPaneSeq::ShowInfo(CFrelDoc* doc) { GetProjectServices().dialogs->RunClipInfo(kSequenceInfoTemplate, this, doc); }

CString CPaneSeq::GetTypeName() const { return LoadString(kIdsSequence); }

double CPaneSeq::GetSourceLength() const
{
    // A step that is no speed gives no source to run through.
    return m_dStep > 0.0 ? double(m_nPictureCount) * 10000.0 / m_dStep : 0.0;
}

int CPaneSeq::PictureAt(double t) const
{
    const double s = SourcePosition(*this, t);
    // Beyond the pictures present the last one stays.
    const double last = m_nPictureCount > 0 ? double(m_nPictureCount) - 1.0 : 0.0;
    // With 10 pictures, position 12.7 is held at index 9 and -0.4 becomes 0; with none the index
    // is 0.
    return TruncToInt(std::clamp(std::trunc(s), 0.0, last));
}

BOOL CPaneSeq::IsValidLength(int length) const
{
    if (length <= 0) return FALSE;
    // The in point uses up source: of 50 frames with an in point of 10, at most 40 remain. With a
    // stop frame any positive length is valid.
    return m_bUseStopFrame || GetSourceLength() >= double(GetInPoint()) + length;
}

void CPaneSeq::SetLength(int length) { SetLengthWithinSource(*this, length, GetSourceLength()); }

int CPaneSeq::ClampRightEdge(int x) const { return ClampSourceRightEdge(*this, GetSourceLength(), x); }

int CPaneSeq::ClampLeftEdge(int x) const { return ClampSourceLeftEdge(*this, x); }

void CPaneSeq::GetFrame(double t, CImage* out, BOOL effects)
{
    GetPictureFrame(*this, t, out, effects, [&] { return NextSequenceFileName(m_strPath, PictureAt(t)); });
}

BOOL CPaneSeq::Trim(CFrelDoc* doc) { return TrimClipSpeed(*this, doc); }

BOOL CPaneSeq::Tune(CFrelDoc* doc)
{
    // The dialog edits a copy, so cancelling leaves the clip untouched. Only the marks and the
    // stop frame settings are taken back; path, rate and speed are passed in just for the dialog.
    TuneSequenceRequest request;
    request.units = doc ? doc->GetTimeUnits() : 0;
    std::copy(m_marks.begin(), m_marks.end(), request.marks.begin());
    request.path = m_strPath;
    request.useStopFrame = m_bUseStopFrame;
    request.stopFrame = DWORD(m_nStopFrame);
    request.frameRate = m_nRate;
    request.speedFactor = TruncToInt(m_dStep);
    request.pictureCount = m_nPictureCount;
    if (!GetProjectServices().dialogs->RunTuneSequence(request)) return FALSE;
    std::copy(request.marks.begin(), request.marks.end(), m_marks.begin());
    m_bUseStopFrame = request.useStopFrame ? TRUE : FALSE;
    m_nStopFrame = int(request.stopFrame);
    // m_bUseStopFrame is already updated here because IsValidLength reads it. A length of 45 from
    // in point 10 in a 50-frame source is cut to 40.
    if (!m_bUseStopFrame) {
        int length = GetLength();
        if (!IsValidLength(length)) length = TruncToInt(GetSourceLength()) - GetInPoint();
        SetLength(length);
    }
    return TRUE;
}

void CPaneSeq::DrawThumbnailCell(const StripDrawContext& ctx, int s, const CRect& cell, ThumbnailPass& pass)
{
    // Keying by picture index lets cells that show the same picture share one entry. The rows
    // start right after the header, hence block.get() + 1; an unreadable picture adds nothing to
    // the cache.
    DrawCellThumbnail(ctx, LONG(s), cell, kUncachedCell, pass, [&](CFrameBitmapCache& cache, LONG key, const CRect& r) {
        const PictureBlock block = ReadPictureBlock(NextSequenceFileName(m_strPath, int(key)));
        if (block) cache.AddDib(key, r, reinterpret_cast<const BITMAPINFO*>(block.get()), block.get() + 1);
    });
}

void CPaneSeq::DrawOnStrip(const StripDrawContext& ctx)
{
    DrawModeCells(ctx, kPictureStripColor, [&](int64_t f, const CRect& cell, ThumbnailPass& pass) {
        DrawThumbnailCell(ctx, PictureAt(double(f)), cell, pass);
    });
    CPaneVideo::DrawOnStrip(ctx);
}

void CPaneSeq::Serialize(CArchive& ar)
{
    CPaneVideo::Serialize(ar);
    if (ar.IsStoring()) {
        // The count follows the base's data in the archive, and loading must read in that same
        // order.
        ar << DWORD(m_nPictureCount);
        return;
    }
    DWORD count;
    // A stored value above INT_MAX is capped, as it would otherwise turn negative in the cast.
    // Open then counts again, so the stored number survives only when the user skips a missing
    // file.
    ar >> count;
    // The count on disk replaces the stored one.
    m_nPictureCount = int(std::min<DWORD>(count, DWORD(INT_MAX)));
    Open(TRUE);
}
