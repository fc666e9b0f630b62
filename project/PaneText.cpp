/*
 * Editing, labelling, strip drawing and saving of a title clip, whose picture comes from GetFrame
 * rather than from a media file. Tune and the two edge moves empty the thumbnail cache, and the
 * next DrawOnStrip fills it again through DrawThumbnailCell, which calls GetFrame at cell size.
 * The text parameters are the clip's own state, written to the archive after the base clip's data.
 */
#include "project/PaneText.h"

#include <algorithm>

#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/gdi/DC.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPaneText, CPaneVideo, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsText = 98;
constexpr int kTextInfoTemplate = 294;
constexpr size_t kDisplayNameBytes = 32;
constexpr COLORREF kTextBodyColor = RGB(12, 100, 116);
constexpr COLORREF kUncachedCell = RGB(122, 49, 5);
int g_nDefaultTextLength = 30;

// The dialog shows the offsets in whole percent of the frame.
void OffsetsToPercent(CTextParameters& p)
{
    // Stored offsets count 10000 to the full frame, so 2500 is handed to the dialog as 25.
    for (LONG* v : {&p.m_nFirstX, &p.m_nFirstY, &p.m_nLastX, &p.m_nLastY}) *v /= 100;
}

void OffsetsFromPercent(CTextParameters& p)
{
    // The product is formed in 64 bits and clamped, so a huge percentage typed in the dialog
    // saturates instead of overflowing LONG.
    for (LONG* v : {&p.m_nFirstX, &p.m_nFirstY, &p.m_nLastX, &p.m_nLastY})
        *v = LONG(std::clamp<int64_t>(int64_t(*v) * 100, INT32_MIN, INT32_MAX));
}
}

void SetDefaultTextLength(int frames) { g_nDefaultTextLength = std::max(frames, 1); }

int GetDefaultTextLength() { return g_nDefaultTextLength; }

CPaneText::CPaneText(const CString& path, int rate, int displayMode) : CPaneVideo(path, rate, displayMode)
{
    m_marks[0] = 0;
    m_marks[1] = DWORD(GetDefaultTextLength());
}

CPaneText::~CPaneText() { FreeTextBuffers(); }

CString CPaneText::GetDisplayName() const
{
    const CString& text = m_textParams.m_strText;
    size_t n = std::min(text.size(), kDisplayNameBytes);
    const size_t line = text.find_first_of("\r\n");
    // Text after a line break is cut off too, so "News\nat ten" becomes "News...".
    if (line != CString::npos) n = std::min(n, line);
    // A cut inside a UTF-8 sequence goes back to its first byte.
    if (n < text.size())
        while (n > 0 && (BYTE(text[n]) & 0xC0) == 0x80) --n;
    CString name = text.substr(0, n);
    if (n < text.size()) name += "...";
    return name;
}

BOOL CPaneText::Tune(CFrelDoc* doc)
{
    SetTextRequest request;
    // The dialog edits a copy: cancelling returns before m_textParams is touched, so the finer
    // stored offsets survive.
    request.params = m_textParams;
    OffsetsToPercent(request.params);
    const CSize frame = doc ? doc->GetFrameSize() : CSize(320, 240);
    request.frame = CRect(0, 0, frame.cx, frame.cy);
    if (!GetProjectServices().dialogs->RunSetText(request)) return FALSE;
    OffsetsFromPercent(request.params);
    m_textParams = request.params;
    // Both hold pictures of the old text and would go on being shown if they were kept.
    m_bmpThumb.DeleteObject();
    m_cache.Clear();
    return TRUE;
}

void CPaneText::ShowInfo(CFrelDoc* doc) { GetProjectServices().dialogs->RunClipInfo(kTextInfoTemplate, this, doc); }

CString CPaneText::GetTypeName() const { return LoadString(kIdsText); }

void CPaneText::MoveLeftEdge(int start)
{
    m_cache.Clear();
    m_nStart = start;
    m_marks[0] = 0;
}

void CPaneText::MoveRightEdge(int end)
{
    m_cache.Clear();
    CPane::MoveRightEdge(end);
}

void CPaneText::DrawThumbnailCell(const StripDrawContext& ctx, int frame, const CRect& cell, ThumbnailPass& pass)
{
    const LONG key = LONG(int64_t(GetInPoint()) + frame);
    DrawCellThumbnail(ctx, key, cell, kUncachedCell, pass, [&](CFrameBitmapCache& cache, LONG k, const CRect& r) {
        CImage image(r.Size());
        // Rendering at cell size remakes the clip's planes, so a picture that still carries planes
        // from an earlier GetFrame must not be used after this.
        GetFrame(double(frame), &image, FALSE);
        DetachPlanes(&image);
        cache.AddDib(k, r, image.GetInfo(), image.GetBits());
    });
}

void CPaneText::DrawOnStrip(const StripDrawContext& ctx)
{
    DrawFrameCells(ctx, kTextBodyColor, [&](int f, const CRect& cell, ThumbnailPass& pass) {
        DrawThumbnailCell(ctx, f, cell, pass);
    });
    // The base marks go last, or the cells would cover them.
    CPaneVideo::DrawOnStrip(ctx);
}

void CPaneText::Serialize(CArchive& ar)
{
    CPaneVideo::Serialize(ar);
    m_textParams.Serialize(ar);
}
