#pragma once
// The base of every clip that produces a picture: its filters, transparency key
// and motion path, the effects run after the concrete clip made its picture, the
// laying of a superimpose clip over the picture beneath, and the edit commands.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "effects/filters/Filter.h"
#include "effects/key/Transparency.h"
#include "effects/path/Path.h"
#include "project/Pane.h"

// No source position read yet in sequential reading.
constexpr double kNoLastPos = -999999.0;

class CPaneVideo : public CPane {
    DECLARE_SERIAL(CPaneVideo)
public:
    CPaneVideo();
    CPaneVideo(const CString& path, int rate, int displayMode);
    ~CPaneVideo() override;

    BOOL HasPicture() const override { return TRUE; }
    // The effect marks ("F" for filters, a red line for a path), then the clip marks.
    void DrawOnStrip(const StripDrawContext& ctx) override;
    // "T&rimming..." and "Transpar&ency...", then the clip's own commands.
    void BuildContextMenu(CMenu* menu) override;
    // The key, the optional path, the filters; the concrete class's items follow.
    void Serialize(CArchive& ar) override;

    // --- operations added by picture clips ---
    virtual BOOL Trim(CFrelDoc* doc);
    virtual void BeginPlayback();
    virtual void EndPlayback();
    virtual int64_t GetMediaDuration() const { return 0; }
    virtual CSize GetFrameSize() const { return CSize(0, 0); }
    virtual double GetMediaRate() const { return 0.0; }

    // The filters in order, then the path, on a picture of clip-relative `frame`.
    void ApplyEffects(int frame, CImage* image);
    // Renders clip-relative frame `r` with its effects and lays it over `out` through the key.
    void RenderTransparent(int r, CImage* out);
    void ApplyTransparency(int progress, CImage* background, CImage* overlay, CImage* out);
    // The path's node at clip-relative `frame`; a default node without a path.
    CPathParameters GetPathParametersAt(int frame) const;
    // The path editor's preview; nothing without a path.
    void PreparePathMask(const CRect* frame);
    void DrawPathMask(const CPathParameters& node);
    void WarpByPath(const CPathParameters& node, CImage* image, BOOL smooth);

    // The Filter, Path and Transparency commands; TRUE when the clip changed.
    BOOL EditFilters(CFrelDoc* doc);
    BOOL EditPath(CFrelDoc* doc);
    BOOL EditTransparency(CFrelDoc* doc);

    // On the timeline, on strip Va or Vb and covering timeline `frame`.
    BOOL IsOnVideoStripAt(const int frame) const;
    // Every filter's result depends on its own frame alone.
    BOOL AllFiltersOk() const;

    // Progress 0..10000 of clip-relative `frame`: frame * 10000 / (length - 1), the
    // length as divisor below 2 frames.
    int ProgressAt(int frame) const;
    // Attaches the clip's mask plane, cleared, to `out` (remade when the size changed)
    // and detaches any scale plane.
    void AttachMaskPlane(CImage* out);
    // Detaches both planes: the picture carries none of this clip.
    static void DetachPlanes(CImage* out);

    std::vector<std::unique_ptr<CFilter>> m_filters;
    std::unique_ptr<CPath> m_pPath;
    CTransparency m_key;
    const BYTE* m_pLastBits = nullptr;  // not owned
    double m_dLastPos = kNoLastPos;
    BOOL m_bSequential = FALSE;
    BYTE* m_pMaskPlane = nullptr;  // owned through m_maskPlane
    int m_nMaskPlaneWidth = -1;
    int m_nMaskPlaneHeight = -1;

protected:
    // The strip of a clip with frames, by display mode: 0 one thumbnail per cell, 1 the
    // body in `body`, any other the body with the first and the last frame's thumbnail
    // (the mode becomes 2). `cell(f, rect, pass)` draws clip frame f's thumbnail.
    void DrawFrameCells(const StripDrawContext& ctx, COLORREF body,
                        const std::function<void(int, const CRect&, ThumbnailPass&)>& cell);
    // "&Path..." and "&Filter..." before the picture clip's menu.
    void BuildEffectsContextMenu(CMenu* menu);
    // Own copies of the filters, the path and the key's parameters; the playback
    // state and the mask plane start afresh.
    CPaneVideo(const CPaneVideo& other);

private:
    std::vector<BYTE> m_maskPlane;
};
