#pragma once
// The clip: everything a project places on a strip or keeps in its bin.
#include <array>
#include <vector>

#include "media/FrameBitmapCache.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "platform/gdi/Bitmap.h"
#include "project/GroupMember.h"
#include "project/StripCells.h"
#include "project/StripDrawContext.h"

class CArchive;
class CDC;
class CFrelDoc;
class CImage;
class CMenu;

// No time, no strip.
constexpr int kNoFrame = -999999;
// An unset bookmark.
constexpr DWORD kUnsetMark = 0xFFFFFFFFu;
constexpr int kMarkCount = 12;     // in, out, ten bookmarks
constexpr int kFirstBookmark = 2;

class CPane : public CGroupMember {
    DECLARE_SERIAL(CPane)
public:
    CPane();
    CPane(const CString& path, int rate, int displayMode);
    // A clone forgets a group that does not list it (its original's group);
    // otherwise the group is dissolved as for every member.
    ~CPane() override;

    // --- virtual operations ---
    virtual CPane* Clone() const { return nullptr; }
    virtual int GetIconIndex() const { return 0; }
    virtual CString GetDisplayName() const;
    virtual void DrawOnStrip(const StripDrawContext& ctx);
    virtual BOOL HasPicture() const { return FALSE; }
    virtual BOOL HasFrames() const { return TRUE; }
    virtual BOOL CanTrim() const { return FALSE; }
    virtual BOOL AcceptsStrip(int) const { return TRUE; }
    virtual BOOL IsValidPosition(int start) const { return start >= 0; }
    virtual BOOL Tune(CFrelDoc*) { return FALSE; }
    virtual void ShowInfo(CFrelDoc*) {}
    virtual void SetLength(int length);
    virtual BOOL IsValidLength(int length) const { return length > 0; }
    virtual int ClampLeftEdge(int x) const;
    virtual int ClampRightEdge(int x) const;
    virtual void GetFrame(double, CImage*, BOOL) {}
    virtual void MoveLeftEdge(int start);
    virtual void MoveRightEdge(int end);
    virtual int HitTest(const StripDrawContext& ctx, CPoint pt) const;
    virtual CString GetTypeName() const { return CString(); }
    virtual BOOL HasSound() const { return FALSE; }
    // Appends the clip's commands: Tune, Alias, Delete, a separator, Info.
    virtual void BuildContextMenu(CMenu* menu);
    virtual COLORREF GetStripColor() const { return RGB(255, 255, 0); }
    virtual void ChangeRate(int rate);

    // --- marks and place ---
    int GetInPoint() const { return int(m_marks[0]); }
    int GetOutPoint() const { return int(m_marks[1]); }
    int GetLength() const { return int(m_marks[1] - m_marks[0]); }
    void SetInPoint(int v);
    int GetStart() const { return m_nStart; }
    int GetStrip() const { return m_nStrip; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL visible) { m_bVisible = visible ? TRUE : FALSE; }
    void SetPosition(CPoint at);
    BOOL Contains(CPoint at) const;
    BOOL Intersects(CPoint from, int to) const;
    BOOL WouldOverlap(const CPane* other, CPoint at) const;
    BOOL IsFrameValid(int t) const;
    void GetSnapPoints(std::vector<DWORD>& points, int mode) const;
    // Cuts the clip at `offset` frames; returns the right part for the caller to add.
    CPane* Split(int offset);
    BOOL EditAlias();
    CString GetFolder() const;
    CString GetFilePath() const { return m_strPath; }
    CString GetAlias() const { return m_strAlias; }
    BOOL IsInSameGroup(const CPane* other) const;
    // The clip's own menu, a separator, then the marks commands.
    void BuildStripContextMenu(CMenu* menu);
    BOOL IsClone() const { return m_bClone; }
    // Taking a clone over into a document makes it the document's.
    void ClearCloneFlag() { m_bClone = FALSE; }

    // --- drawing pieces used by the concrete classes ---
    void DrawBody(const StripDrawContext& ctx, COLORREF color);
    void DrawBookmarks(const StripDrawContext& ctx);
    void DrawSelectionFrame(const StripDrawContext& ctx);
    // The clip bin: the text column and the thumbnail.
    void DrawLabel(CDC* dc, const CRect& rect, int mode);
    void DrawThumbnail(CDC* dc, CSize size, const CRect& clip);
    void MakeStripBitmap(CDC* dc, CSize size);

    // One pass of drawing a clip's strip cells: it makes at most one new thumbnail.
    struct ThumbnailPass {
        bool made = false;
    };
    // Draws the thumbnail of `key` from the cache into `cell`; TRUE when it was there.
    // A missing one shows `placeholder` and its cell joins the context's pending
    // list, to be painted again; on the first miss of the pass only,
    // `make(m_cache, key, cell)` renders it and adds it to the cache.
    template <class Make>
    BOOL DrawCellThumbnail(const StripDrawContext& ctx, LONG key, const CRect& cell, COLORREF placeholder,
                           ThumbnailPass& pass, Make&& make);

    // The strip by display mode: a cell per ruler cell (0), the body in `body` (1), or
    // the body with the cells of the first and the last frame (2). `cell(f, rect, pass)`
    // draws the cell of clip frame f.
    template <class Cell>
    void DrawModeCells(const StripDrawContext& ctx, COLORREF body, Cell&& cell);

    void Serialize(CArchive& ar) override;

    BOOL m_bMissing = FALSE;
    double m_dStep = 0.0;
    double m_dBaseStep = 0.0;
    int m_nRate = 15000;
    BOOL m_bClone = FALSE;
    BOOL m_bVisible = FALSE;
    CString m_strAlias;
    CString m_strPath;
    std::array<DWORD, kMarkCount> m_marks;
    int m_nDisplayMode = 0;
    int m_nStart = kNoFrame;
    int m_nStrip = kNoFrame;
    int m_nGrabOffset = 0;
    BOOL m_bUseStopFrame = FALSE;
    int m_nStopFrame = 0;
    CFrameBitmapCache m_cache;  // strip thumbnails, keyed as each clip class chooses
    CBitmap m_bmpThumb;         // the bin thumbnail, built on first use

protected:
    // The copy behind every Clone: same place, marks, steps and texts; not selected,
    // not visible, not missing, a clone, with the original's group pointer only.
    CPane(const CPane& other);
    CPane& operator=(const CPane&) = delete;

    // Appends `command` with its text from the main menu's clip popup.
    static void AppendClipCommand(CMenu* menu, UINT command);

private:
    bool IsBookmarkInside(DWORD b) const { return b != kUnsetMark && b > m_marks[0] && b < m_marks[1]; }
};

template <class Make>
BOOL CPane::DrawCellThumbnail(const StripDrawContext& ctx, LONG key, const CRect& cell, COLORREF placeholder,
                              ThumbnailPass& pass, Make&& make)
{
    if (!ctx.pDC) return FALSE;
    if (m_cache.Draw(ctx.pDC, key, cell)) return TRUE;
    ctx.pDC->FillSolidRect(cell, placeholder);
    if (ctx.pPending) ctx.pPending->push_back(cell);
    if (!pass.made) {
        pass.made = true;
        make(m_cache, key, cell);
    }
    return FALSE;
}

template <class Cell>
void CPane::DrawModeCells(const StripDrawContext& ctx, COLORREF body, Cell&& cell)
{
    if (!ctx.pDC || ctx.framesPerCell <= 0 || ctx.cellWidth <= 0) return;
    CDC& dc = *ctx.pDC;
    CRect area;
    area.IntersectRect(ctx.clip, CRect(0, 0, 16000, 16000));
    ThumbnailPass pass;
    const int saved = dc.SaveDC();
    if (m_nDisplayMode == 0) {
        dc.IntersectClipRect(area);
        ForEachVisibleCell(ctx, GetLength(), area, [&](int64_t f, const CRect& r, const CRect&) { cell(f, r, pass); });
    } else {
        DrawBody(ctx, body);
        if (m_nDisplayMode == 2) {
            dc.IntersectClipRect(area);
            const CSize size(ctx.cellWidth, ctx.stripHeight);
            cell(int64_t(0), CRect(CPoint(ctx.clip.left, ctx.clip.top), size), pass);
            cell(int64_t(GetLength()) - 1, CRect(CPoint(ctx.clip.right - ctx.cellWidth, ctx.clip.top), size), pass);
        }
    }
    dc.RestoreDC(saved);
    dc.RemoveClip();
}
