/*
 * Shows a nested project as one picture clip. GetFrame and the strip thumbnails map a clip frame
 * to a nested frame and let the clip's own copy of the project render it; marks and step decide
 * that mapping, as they do the valid lengths. Playback start and end are passed on to the copy,
 * and Serialize stores the whole nested project after the base class's part.
 */
#include "project/PaneDocVideo.h"

#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/win/SplitPath.h"
#include "project/FrelDoc.h"
#include "project/NestedProject.h"
#include "project/PanePict.h"
#include "project/SourceStep.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPaneDocVideo, CPaneVideo, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsDocVideo = 108;
constexpr int kMovieInfoTemplate = 259;
constexpr COLORREF kNestedBodyColor = RGB(177, 78, 177);
constexpr COLORREF kUncachedCell = RGB(122, 49, 5);
}

CPaneDocVideo::CPaneDocVideo() = default;

CPaneDocVideo::CPaneDocVideo(const CString& path, int rate, int displayMode, const CFrelDoc& source)
    : CPaneVideo(path, rate, displayMode)
{
    m_pNestedDoc = CopyNestedProject(source, rate, &m_nNestedRate);
    m_marks[0] = 0;
    // The rate is asked of the copy, which was made for this clip's rate, and not of
    // m_nNestedRate. A copy at 25000 in a clip at 50000 would give 5000, half a nested frame per
    // clip frame.
    m_dStep = m_dBaseStep = rate > 0 ? double(m_pNestedDoc->GetFrameRate()) * 10000.0 / rate : 10000.0;
    m_marks[1] = TruncToMark(NestedSourceLength(*this, GetDuration()));
    if (m_strAlias.empty()) {
        const PathParts parts = SplitPath(m_strPath);
        m_strAlias = parts.fname + parts.ext;
    }
}

CPaneDocVideo::CPaneDocVideo(const CPaneDocVideo& other) : CPaneVideo(other), m_nNestedRate(other.m_nNestedRate)
{
    if (other.m_pNestedDoc) m_pNestedDoc = CopyNestedProject(*other.m_pNestedDoc);
}

// The full CFrelDoc type, needed to delete the nested project, is known here and not in the
// header.
CPaneDocVideo::~CPaneDocVideo() = default;

void CPaneDocVideo::ShowInfo(CFrelDoc* doc) { GetProjectServices().dialogs->RunClipInfo(kMovieInfoTemplate, this, doc); }

CString CPaneDocVideo::GetTypeName() const { return LoadString(kIdsDocVideo); }

int CPaneDocVideo::GetDuration() const { return m_pNestedDoc ? m_pNestedDoc->GetDuration() : 0; }

CSize CPaneDocVideo::GetFrameSize() const { return m_pNestedDoc ? m_pNestedDoc->GetFrameSize() : CSize(0, 0); }

int CPaneDocVideo::GetNestedFrame(double t) const { return NestedFrameAt(*this, t); }

void CPaneDocVideo::SetLength(int length) { SetNestedLength(*this, GetDuration(), length); }

BOOL CPaneDocVideo::IsValidLength(int length) const { return IsValidNestedLength(*this, GetDuration(), length); }

int CPaneDocVideo::ClampLeftEdge(int x) const { return ClampNestedLeftEdge(*this, x); }

int CPaneDocVideo::ClampRightEdge(int x) const { return ClampNestedRightEdge(*this, GetDuration(), x); }

BOOL CPaneDocVideo::Trim(CFrelDoc* doc) { return TrimClipSpeed(*this, doc); }

void CPaneDocVideo::BeginPlayback()
{
    CPaneVideo::BeginPlayback();
    // The two flags are picture clip and start: EndPlayback passes FALSE for the second, the sound
    // clip FALSE for the first.
    if (m_pNestedDoc) SetNestedPlayback(*m_pNestedDoc, TRUE, TRUE);
}

void CPaneDocVideo::EndPlayback()
{
    CPaneVideo::EndPlayback();
    if (m_pNestedDoc) SetNestedPlayback(*m_pNestedDoc, TRUE, FALSE);
}

void CPaneDocVideo::GetFrame(double t, CImage* out, BOOL effects)
{
    // The nested project renders into the image as it stands, so it must already have pixels.
    if (!out || !out->GetBits()) return;
    DetachPlanes(out);
    const int f = PictureClipFrame(t);
    if (!m_pNestedDoc || !IsFrameValid(f)) {
        out->Clear();
        return;
    }
    m_pNestedDoc->RenderFrame(GetNestedFrame(t), out, FALSE);
    // Effects go by the clip's own frame, not the nested one, and work on the finished picture.
    if (effects) ApplyEffects(f, out);
}

void CPaneDocVideo::DrawOnStrip(const StripDrawContext& ctx)
{
    DrawFrameCells(ctx, kNestedBodyColor, [&](int f, const CRect& cell, ThumbnailPass& pass) {
        // Keyed by nested frame, so clip frames that show the same one at slow speed share a
        // thumbnail.
        DrawCellThumbnail(ctx, LONG(GetNestedFrame(f)), cell, kUncachedCell, pass,
                          [&](CFrameBitmapCache& cache, LONG key, const CRect& r) {
                              if (!m_pNestedDoc) return;
                              // Rendered at cell size, so no full-size picture is needed for a
                              // thumbnail.
                              CImage image(r.Size());
                              m_pNestedDoc->RenderFrame(int(key), &image, FALSE);
                              cache.AddDib(key, r, image.GetInfo(), image.GetBits());
                          });
    });
    CPaneVideo::DrawOnStrip(ctx);
}

void CPaneDocVideo::Serialize(CArchive& ar)
{
    CPaneVideo::Serialize(ar);
    if (ar.IsStoring()) {
        // The loading half reads a project unconditionally, so an empty one stands in when the
        // clip has none.
        if (!m_pNestedDoc) m_pNestedDoc = std::make_unique<CFrelDoc>(1);
        ar << m_pNestedDoc->GetProjectPath() << DWORD(m_nNestedRate);
        WriteNestedProject(ar, *m_pNestedDoc);
        return;
    }
    CString path;
    DWORD rate;
    ar >> path >> rate;
    // Members change after the read has succeeded; an exception leaves the old project and its
    // rate together.
    std::unique_ptr<CFrelDoc> doc = ReadNestedProject(ar, path);
    m_pNestedDoc = std::move(doc);
    m_nNestedRate = int(rate);
}
