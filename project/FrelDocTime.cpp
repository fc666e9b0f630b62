// Frames, pixels, ruler cells and time texts.
#include <algorithm>
#include <cstdint>

#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/StripCells.h"
#include "project/TimeText.h"
#include "project/services/ProjectServices.h"

namespace {
// Saturates instead of wrapping, so an extreme zoom or scroll position gives the nearest int.
int Clamp32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The document's divisors are checked when read; these guard what code sets.
int Safe(int v) { return v > 0 ? v : 1; }
}

// The scroll position counts cells, not pixels. With cells of 40 pixels and 10 frames, scrolled by
// 2, pixel 60 is 60 + 80 = 140 from the project's start, which is frame 140 * 10 / 40 = 35.
int CFrelDoc::PixelToFrame(int x) const
{
    const int64_t p = int64_t(x) + int64_t(m_nScrollPos) * m_nCellWidth;
    // Division rounds toward zero, so without this test a pixel just before the start would count
    // as frame 0.
    if (p < 0) return kNoFrame;
    return Clamp32(p * m_nFramesPerCell / Safe(m_nCellWidth));
}

int CFrelDoc::FramesToPixels(int frames) const
{
    return Clamp32(int64_t(m_nCellWidth) * frames / Safe(m_nFramesPerCell));
}

// The reverse of PixelToFrame: at the same scale and scroll, frame 35 starts at (35 - 20) * 40 /
// 10 = 60. Only the horizontal scroll is taken off here; the top counts from strip 0.
CRect CFrelDoc::GetStripRect(int start, int strip, int length) const
{
    const int64_t left = (int64_t(start) - int64_t(m_nScrollPos) * m_nFramesPerCell) * m_nCellWidth /
                         Safe(m_nFramesPerCell);
    const int64_t top = int64_t(m_nStripHeight) * strip;
    return CRect(ClampStripCoord(left), ClampStripCoord(top), ClampStripCoord(left + FramesToPixels(length)),
                 ClampStripCoord(top + m_nStripHeight));
}

// Rounds up, so a partly filled last cell counts: an end of 21 with 10 frames per cell gives 3. An
// empty project still has one cell.
int CFrelDoc::GetCellCount() const
{
    const int fpc = Safe(m_nFramesPerCell);
    const int64_t cells = (int64_t(std::max(GetVideoEnd(), GetSoundEnd())) + fpc - 1) / fpc;
    return Clamp32(std::max<int64_t>(cells, 1));
}

CPoint CFrelDoc::PointToTimeStrip(CPoint pixel, int firstStrip) const
{
    // With strips 50 pixels high and strip 3 on top, y 120 is in row 2 and so on strip 5.
    return CPoint(PixelToFrame(pixel.x), Clamp32(int64_t(pixel.y / Safe(m_nStripHeight)) + firstStrip));
}

StripDrawContext CFrelDoc::MakeStripDrawContext(const CPane* pane, CDC* dc, const CRect& update, int clientWidth,
                                                std::vector<CRect>* pending, int firstStrip) const
{
    StripDrawContext ctx;
    ctx.clientWidth = clientWidth;
    ctx.pDC = dc;
    ctx.framesPerCell = m_nFramesPerCell;
    ctx.cellWidth = m_nCellWidth;
    ctx.stripHeight = m_nStripHeight;
    ctx.clip = GetStripRect(pane->GetStart(), pane->GetStrip(), pane->GetLength());
    // However short, a clip gets a rectangle at least 4 pixels wide; the left edge is held back so
    // that adding 4 stays within the coordinate limit.
    if (int64_t(ctx.clip.right) < int64_t(ctx.clip.left) + 4) {
        ctx.clip.left = std::min<int32_t>(ctx.clip.left, int32_t(kStripCoordLimit - 4));
        ctx.clip.right = ctx.clip.left + 4;
    }
    // GetStripRect knows nothing of the view's top strip, so its height is taken off here: strip 5
    // under a top strip 3 goes from 250 to 100 at height 50.
    const int64_t up = int64_t(m_nStripHeight) * firstStrip;
    ctx.clip.top = ClampStripCoord(int64_t(ctx.clip.top) - up);
    ctx.clip.bottom = ClampStripCoord(int64_t(ctx.clip.bottom) - up);
    ctx.update = update;
    ctx.pPending = pending;
    return ctx;
}

CString CFrelDoc::FormatFrames(int frames, int rate1000) const { return FormatPosition(frames, m_nTimeUnits, rate1000); }

void CFrelDoc::SetTimeUnits(int commandId)
{
    const int units = commandId - kCmdFirstTimeUnits;
    if (units < 0 || units > 3) return;
    m_nTimeUnits = units;
    UpdateAllViews(nullptr, kHintAll);
    SetCurrentTime(m_nCurrentFrame);
}

// Works in whole frames from the rate times 1000. A rate of 25000 gives 5 frames for index 3, 25
// for index 5 and 500 for index 9. An unknown index gives -1, on which UpdateFramesPerCell keeps
// the old scale.
int CFrelDoc::FramesPerCellFor(int index, int rate1000)
{
    const int64_t r = rate1000;
    int64_t f;
    switch (index) {
    case 0: f = 1; break;
    case 1: f = 2; break;
    case 2: f = 4; break;
    case 3: f = r / 5000; break;
    case 4: f = r / 2000; break;
    case 5: f = r / 1000; break;
    case 6: f = r / 500; break;
    case 7: f = r / 250; break;
    case 8: f = r / 100; break;
    case 9: f = r / 50; break;
    case 10: f = 3 * r / 50; break;
    case 11: f = 6 * r / 50; break;
    case 12: f = 12 * r / 50; break;
    case 13: f = 30 * r / 50; break;
    case 14: f = 60 * r / 50; break;
    default: return -1;
    }
    // Low rates can divide down to 0, as 4000 / 5000 does; a cell must hold at least one frame
    // because the scale is used as a divisor.
    return int(std::clamp<int64_t>(f, 1, INT32_MAX));
}

void CFrelDoc::UpdateFramesPerCell()
{
    const int f = FramesPerCellFor(m_nRulerUnit, m_nFrameRate);
    if (f > 0) m_nFramesPerCell = f;
}

void CFrelDoc::SetRulerUnit(int commandId)
{
    const int unit = commandId - kCmdFirstRulerUnit;
    if (unit < 0 || unit >= kRulerUnitCount) return;
    // Taken before the scale changes, to keep the same place in view: cell 6 at 10 frames is frame
    // 60, which at 25 frames per cell becomes cell 2.
    const int64_t f = int64_t(m_nScrollPos) * m_nFramesPerCell;
    m_nRulerUnit = unit;
    UpdateFramesPerCell();
    m_nScrollPos = Clamp32(std::max<int64_t>(f / Safe(m_nFramesPerCell), 0));
    UpdateAllViews(nullptr, kHintRulerUnit);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
}
