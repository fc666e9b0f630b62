/*
 * Shows one picture file for the whole length of a clip and draws it on the strip. Creating,
 * copying and loading a clip each end in Open, which only proves that the file reads; the pixels
 * are fetched later, when a frame or a strip cell asks for them. GetPictureFrame holds the frame
 * steps shared with the picture sequence, which differs only in the file name it supplies. The
 * strip works from m_bmpCell, a copy of the picture scaled to one cell.
 */
#include "project/PanePict.h"

#include <cmath>
#include <cstdint>

#include "media/Image.h"
#include "media/MyException.h"
#include "platform/framework/Archive.h"
#include "platform/gdi/DC.h"
#include "platform/win/SplitPath.h"
#include "project/services/ProjectServices.h"
#include "project/StripCells.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPanePict, CPaneVideo, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsPicture = 95;
constexpr int kPictureInfoTemplate = 290;
constexpr LONG kPictureNotRead = 3;
}

// The range is tested before the cast because converting a double that int cannot hold is
// undefined. So -0.5 gives 0, 29.9 gives 29, and -1.0 or a NaN gives -1.
int PictureClipFrame(double t) { return t > -1.0 && t < 2147483648.0 ? int(t) : -1; }

void GetPictureFrame(CPaneVideo& clip, double t, CImage* out, BOOL effects, const std::function<CString()>& fileName)
{
    if (!out) return;
    CPaneVideo::DetachPlanes(out);
    const int f = PictureClipFrame(t);
    if (!clip.IsFrameValid(f)) {
        out->Clear();
        return;
    }
    // The name is asked for only once the frame is known to be valid. The exception is thrown as a
    // pointer, so handlers must catch a pointer.
    if (!ReadPictureInto(fileName(), out)) throw new CMyException(kPictureNotRead);
    if (effects) clip.ApplyEffects(f, out);
}

CPanePict::CPanePict(const CString& path, int rate, int displayMode) : CPaneVideo(path, rate, displayMode)
{
    Open(FALSE);
    m_marks[0] = 0;
    // A still has no length of its own, so the out mark comes from the insert preference.
    m_marks[1] = DWORD(GetDefaultPictureLength());
    if (m_strAlias.empty()) m_strAlias = SplitPath(m_strPath).fname;
}

CPanePict::CPanePict(const CPanePict& other) : CPaneVideo(other) { Open(FALSE); }

void CPanePict::ShowInfo(CFrelDoc* doc) { GetProjectServices().dialogs->RunClipInfo(kPictureInfoTemplate, this, doc); }

CString CPanePict::GetTypeName() const { return LoadString(kIdsPicture); }

void CPanePict::GetFrame(double t, CImage* out, BOOL effects)
{
    GetPictureFrame(*this, t, out, effects, [this] { return m_strPath; });
}

void CPanePict::MakeCellBitmap(CDC* dc, CSize size, CBitmap* bitmap)
{
    if (!bitmap) return;
    bitmap->DeleteObject();
    if (size.cx <= 0 || size.cy <= 0) return;
    CImage image(size);
    // Reading comes before creating the bitmap, so a failed read leaves it empty rather than
    // blank. The image already has the cell's size and is copied without scaling.
    if (!ReadPictureInto(m_strPath, &image)) return;
    if (!bitmap->CreateCompatibleBitmap(dc, size.cx, size.cy)) return;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    memory.SelectObject(bitmap);
    memory.SetDIBitsToDevice(CPoint(0, 0), image.GetInfo()->bmiHeader, image.GetBits());
    memory.SelectObject(nullptr);
}

void CPanePict::DrawOnStrip(const StripDrawContext& ctx)
{
    if (ctx.pDC && ctx.framesPerCell > 0 && ctx.cellWidth > 0) {
        CDC& dc = *ctx.pDC;
        const CSize cellSize(ctx.cellWidth, ctx.stripHeight);
        // A picture that does not read is tried once a pass, not once a cell.
        bool tried = false;
        auto copyCell = [&](int64_t left) {
            // A change of zoom or strip height makes the kept bitmap the wrong size.
            // MakeCellBitmap empties it before reading, so a failed read leaves no stale picture
            // to copy.
            if (!tried && (m_bmpCell.IsNull() || m_bmpCell.GetSize() != cellSize)) {
                tried = true;
                MakeCellBitmap(&dc, cellSize, &m_bmpCell);
            }
            if (m_bmpCell.IsNull()) return;
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            memory.SelectObject(&m_bmpCell);
            dc.BitBlt(StripCellRect(left, ctx.clip.top, cellSize.cx, cellSize.cy), &memory, CPoint(0, 0));
            memory.SelectObject(nullptr);
        };
        CRect area;
        area.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000));
        const int saved = dc.SaveDC();
        // Mode 0 repeats the picture in the visible cells; other modes paint the labelled body,
        // and mode 2 adds the picture at both ends: a clip from 100 to 500 with 80-pixel cells
        // gets it at 100 and 420.
        if (m_nDisplayMode == 0) {
            dc.IntersectClipRect(area);
            ForEachVisibleCell(ctx, GetLength(), area, [&](int64_t, const CRect& cell, const CRect&) { copyCell(cell.left); });
        } else {
            DrawBody(ctx, kPictureStripColor);
            if (m_nDisplayMode == 2) {
                // DrawBody ends by removing the clip region, so it has to be set again here.
                dc.IntersectClipRect(area);
                copyCell(ctx.clip.left);
                copyCell(int64_t(ctx.clip.right) - ctx.cellWidth);
            }
        }
        dc.RestoreDC(saved);
        dc.RemoveClip();
    }
    CPaneVideo::DrawOnStrip(ctx);
}

void CPanePict::Serialize(CArchive& ar)
{
    CPaneVideo::Serialize(ar);
    // Opening follows the base's reading because it needs the loaded path. The result is ignored:
    // a clip whose missing file the user skips still loads.
    if (!ar.IsStoring()) Open(TRUE);
}
