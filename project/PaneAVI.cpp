/*
 * Shows a movie file as a timeline clip. A clip-relative time becomes a source frame through
 * SourcePosition and SourceFrameAt, and the pixels come from one reader that the clip owns.
 * GetFrame and the strip thumbnails share that reader, so Open and thumbnail drawing reset
 * m_pLastBits and m_dLastPos, which follow its position during sequential reading. Marks count
 * project frames, while m_dStep is the source advance per project frame in ten-thousandths of a
 * frame, so Trim converts the marks when it changes the step.
 */
#include "project/PaneAVI.h"
#include "project/SourceStep.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "media/Image.h"
#include "media/PathRoutines.h"
#include "platform/framework/Archive.h"
#include "platform/gdi/DC.h"
#include "project/ClipFileOpening.h"
#include "project/ClipMath.h"
#include "project/FrelDoc.h"
#include "project/StripCells.h"
#include "project/services/InterfaceColorSource.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPaneAVI, CPaneVideo, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsVideo = 89;
constexpr UINT kIdsVideoFilter = 147;
constexpr int kMovieInfoTemplate = 259;
constexpr int kMovieStripColorIndex = 11;
constexpr COLORREF kUncachedCell = RGB(250, 49, 5);

}

CPaneAVI::CPaneAVI() = default;

CPaneAVI::CPaneAVI(const CString& path, int rate, int displayMode) : CPaneVideo(path, rate, displayMode)
{
    Open(FALSE);
    // The reader must be open by now, as the rate comes from it. A media rate of 12.5 with a
    // project rate of 25000 gives 12.5 * 10000000 / 25000 = 5000, half a source frame per project
    // frame. The out mark below depends on this step.
    m_dStep = m_dBaseStep = GetMediaRate() * 10000000.0 / double(rate);
    m_marks[0] = 0;
    m_marks[1] = DWORD(std::max(0, TruncToInt(GetSourceLength())));
    if (m_strAlias.empty()) m_strAlias = GetFileNameExt(m_strPath);
}

// m_pReader is not copied and starts as null: with a shared reader, one clip's seeks would move
// the other's position and both destructors would delete it.
CPaneAVI::CPaneAVI(const CPaneAVI& other) : CPaneVideo(other) { Open(FALSE); }

CPaneAVI::~CPaneAVI() { DeleteReader(m_pReader); }

BOOL CPaneAVI::Open(BOOL interactive)
{
    const BOOL opened = OpenClipFile(
        *this, interactive,
        [&] {
            // The callback may run again with another path, so the former reader goes first.
            DeleteReader(m_pReader);
            m_pReader = NewReader(m_strPath);
            return m_pReader ? TRUE : FALSE;
        },
        [](CString& path) {
            return FindMediaFile(path, kIdsVideoFilter, FilterNamesExtension(kIdsVideoFilter, LowerExtension(path)) ? 1 : 2);
        });
    if (!opened) DeleteReader(m_pReader);
    // These pixels came from the former reader and must not outlive it.
    m_pLastBits = nullptr;
    m_dLastPos = kNoLastPos;
    return opened;
}

void CPaneAVI::ShowInfo(CFrelDoc* doc) { GetProjectServices().dialogs->RunClipInfo(kMovieInfoTemplate, this, doc); }

CString CPaneAVI::GetTypeName() const { return LoadString(kIdsVideo); }

COLORREF CPaneAVI::GetStripColor() const { return GetProjectInterfaceColor(kMovieStripColorIndex); }

double CPaneAVI::GetSourceLength() const
{
    // A step that is no speed runs through no source.
    return m_dStep > 0.0 ? double(GetMediaDuration()) * 10000.0 / m_dStep : 0.0;
}

double CPaneAVI::SourcePosition(double t) const
{
    if (m_bUseStopFrame) return double(m_nStopFrame);
    // Adding 5000 is half a source frame, so the later cut to an integer rounds to the nearest
    // frame. At step 4000 and in-point 0, t = 3 gives 1.7 and frame 1, t = 4 gives 2.1 and frame
    // 2.
    return ((double(GetInPoint()) + t) * m_dStep + 5000.0) * 0.0001;
}

int64_t CPaneAVI::SourceFrameAt(double t) const
{
    const double p = SourcePosition(t);
    // Written as a negation so that NaN also ends at frame 0. The upper limit below keeps the cast
    // within the range of int64_t.
    if (!(p > 0.0)) return 0;
    return p >= 9.2e18 ? INT64_MAX : int64_t(p);
}

BOOL CPaneAVI::IsValidLength(int length) const
{
    if (length <= 0) return FALSE;
    if (m_bUseStopFrame) return TRUE;
    // Half a source frame of tolerance is allowed: 100 frames at step 3000 give 1005000 / 3000 =
    // 335, so 335 passes and 336 does not.
    return m_dStep > 0.0 && (double(GetMediaDuration()) * 10000.0 + 5000.0) / m_dStep >= double(length);
}

void CPaneAVI::SetLength(int length) { SetLengthWithinSource(*this, length, GetSourceLength()); }

int CPaneAVI::ClampRightEdge(int x) const { return ClampSourceRightEdge(*this, GetSourceLength(), x); }

int CPaneAVI::ClampLeftEdge(int x) const { return ClampSourceLeftEdge(*this, x); }

void CPaneAVI::GetFrame(double t, CImage* out, BOOL effects)
{
    if (!out) return;
    DetachPlanes(out);
    // The range test keeps the cast defined. The whole frame f serves the validity check and the
    // effects; the source frame is taken from the unrounded t.
    const int f = t > -1.0 && t < 2147483648.0 ? int(t) : -1;
    if (!IsFrameValid(f) || !m_pReader) {
        out->Clear();
        return;
    }
    const int64_t s = SourceFrameAt(t);
    const BYTE* bits = nullptr;
    if (!m_bSequential) {
        SeekReader(s);
        bits = NextFrame(nullptr);
    } else {
        // Reading on counts whole source frames, so it shows the frame random access shows.
        if (m_dLastPos == kNoLastPos) {
            SeekReader(s);
            // One frame before the target makes the loop below read once: for s = 40 it goes from
            // 39 to 40.
            m_dLastPos = double(s) - 1.0;
        }
        // Frame by frame up to the wanted one; a frame that does not move past the
        // last one read shows that one again.
        while (m_dLastPos < double(s)) {
            BOOL more = TRUE;
            m_pLastBits = NextFrame(&more);
            m_dLastPos += 1.0;
            // At the end of the movie the reader is put back on the wanted frame, while the count
            // still advances so that the loop can finish.
            if (!more) SeekReader(s);
        }
        bits = m_pLastBits;
    }
    const BITMAPINFOHEADER* format = FrameFormat();
    if (!bits || !format) out->Clear();
    else out->DrawFrom(format, bits, TRUE);
    AttachMaskPlane(out);
    if (effects) ApplyEffects(f, out);
}

BOOL CPaneAVI::Tune(CFrelDoc* doc)
{
    TuneMovieRequest request;
    request.units = doc ? doc->GetTimeUnits() : 0;
    for (int i = 0; i < kMarkCount; ++i) {
        const DWORD m = m_marks[size_t(i)];
        // The dialog works in source frames. At step 5000 mark 200 becomes 100.5, cut to 100; on
        // the way back (1000000 + 2500) / 5000 = 200.5 is cut to 200 again. An unset mark is a
        // marker, not a position, and passes unconverted.
        request.marks[size_t(i)] = m == kUnsetMark ? m : TruncToMark((double(m) * m_dStep + 5000.0) * 0.0001);
    }
    request.path = m_strPath;
    request.useStopFrame = m_bUseStopFrame;
    request.stopFrame = DWORD(m_nStopFrame);
    request.frameRate = m_nRate;
    request.speedFactor = TruncToInt(m_dStep);
    request.sourceRate = TruncToInt(GetMediaRate() * 1000.0);
    if (!GetProjectServices().dialogs->RunTuneMovie(request)) return FALSE;
    // The partner is found before the marks change: a sync partner would be lost afterwards.
    CPane* partner = doc ? doc->FindPartnerClip(this) : nullptr;
    if (m_dStep > 0.0)
        for (int i = 0; i < kMarkCount; ++i) {
            const DWORD m = request.marks[size_t(i)];
            m_marks[size_t(i)] = m == kUnsetMark ? m : TruncToMark((double(m) * 10000.0 + m_dStep * 0.5) / m_dStep);
        }
    m_bUseStopFrame = request.useStopFrame ? TRUE : FALSE;
    m_nStopFrame = int(request.stopFrame);
    if (!m_bUseStopFrame) {
        int length = GetLength();
        // If the new marks make the old length invalid, the clip takes what the source has left
        // after the in-point.
        if (!IsValidLength(length)) length = TruncToInt(GetSourceLength()) - GetInPoint();
        SetLength(length);
    }
    if (partner) {
        partner->SetInPoint(GetInPoint());
        partner->SetLength(GetLength());
    }
    m_cache.Clear();
    return TRUE;
}

BOOL CPaneAVI::Trim(CFrelDoc* doc)
{
    if (m_bUseStopFrame) return FALSE;
    ClipSpeedRequest request;
    request.speed = m_dBaseStep != 0.0 ? TruncToInt(m_dStep * 100.0 / m_dBaseStep) : 0;
    request.units = doc ? doc->GetTimeUnits() : 0;
    request.frameRate = m_nRate;
    const int64_t r = TruncToInt(GetMediaRate() * 1000.0);
    // The movie's length in project frames at its own rate, rounded: 100 frames at 12.5 and rate
    // 25000 give (2500000 + 6250) / 12500 = 200. No media rate gives 0.
    request.duration = r > 0 ? int(std::min<int64_t>((GetMediaDuration() * m_nRate + r / 2) / r, INT_MAX)) : 0;
    if (!GetProjectServices().dialogs->RunClipSpeed(request)) return FALSE;
    // A speed of 0 % or less runs through no source: nothing changes.
    if (request.speed <= 0) return FALSE;
    const double step = request.speed * m_dBaseStep * 0.01;
    if (step == m_dStep || !(step > 0.0)) return FALSE;
    // Each mark keeps its source frame.
    for (DWORD& mark : m_marks)
        if (mark != kUnsetMark) mark = TruncToMark((double(mark) * m_dStep + 0.5) / step);
    // Replaced after the marks, whose conversion needs the old step: going from 10000 to 20000
    // turns mark 200 into 100.
    m_dStep = step;
    m_cache.Clear();
    return TRUE;
}

void CPaneAVI::DrawThumbnailCell(const StripDrawContext& ctx, int64_t s, const CRect& cell, ThumbnailPass& pass)
{
    // Cache keys are 32-bit, so larger source frames share the last key.
    const LONG key = LONG(std::min<int64_t>(s, INT32_MAX));
    DrawCellThumbnail(ctx, key, cell, kUncachedCell, pass, [&](CFrameBitmapCache& cache, LONG k, const CRect& r) {
        SeekReader(k);
        const BYTE* bits = NextFrame(nullptr);
        // Drawing moved the reader: reading on starts again with a seek.
        m_pLastBits = nullptr;
        m_dLastPos = kNoLastPos;
        const BITMAPINFOHEADER* format = FrameFormat();
        if (bits && format) cache.AddDib(k, r, reinterpret_cast<const BITMAPINFO*>(format), bits);
    });
}

void CPaneAVI::DrawOnStrip(const StripDrawContext& ctx)
{
    DrawModeCells(ctx, kMovieStripColor, [&](int64_t f, const CRect& cell, ThumbnailPass& pass) {
        DrawThumbnailCell(ctx, SourceFrameAt(double(f)), cell, pass);
    });
    // Drawn after the cells, so that the base class's parts lie on top of them.
    CPaneVideo::DrawOnStrip(ctx);
}

void CPaneAVI::Serialize(CArchive& ar)
{
    CPaneVideo::Serialize(ar);
    // Opening waits until the base class has read its part, because it works from m_strPath, which
    // is not read here.
    if (!ar.IsStoring()) Open(TRUE);
}
