#pragma once
// The picture track of a whole other project as one clip: it owns a copy of that
// project and composes its frames through the copy's own frame composer.
#include <memory>

#include "project/PaneVideo.h"

class CFrelDoc;

class CPaneDocVideo : public CPaneVideo {
    DECLARE_SERIAL(CPaneDocVideo)
public:
    CPaneDocVideo();
    // A snapshot of `source` run at this clip's rate: one nested frame per clip frame,
    // covering the nested project's duration.
    CPaneDocVideo(const CString& path, int rate, int displayMode, const CFrelDoc& source);
    ~CPaneDocVideo() override;

    CPane* Clone() const override { return new CPaneDocVideo(*this); }
    int GetIconIndex() const override { return 2 * 6 + (m_bVisible ? 0 : 1); }
    BOOL AcceptsStrip(int strip) const override { return strip != 1; }
    BOOL HasSound() const override { return TRUE; }
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    void SetLength(int length) override;
    BOOL IsValidLength(int length) const override;
    int ClampLeftEdge(int x) const override;
    int ClampRightEdge(int x) const override;
    // The nested project's composed frame; no plane: the picture is opaque.
    void GetFrame(double t, CImage* out, BOOL effects) override;
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void BuildContextMenu(CMenu* menu) override { BuildEffectsContextMenu(menu); }
    void Serialize(CArchive& ar) override;

    BOOL Trim(CFrelDoc* doc) override;
    void BeginPlayback() override;
    void EndPlayback() override;
    int64_t GetMediaDuration() const override { return GetDuration(); }
    CSize GetFrameSize() const override;
    double GetMediaRate() const override { return m_nNestedRate * 0.001; }

    // The nested project's duration in its frames.
    int GetDuration() const;
    // The nested frame shown at clip-relative time `t`.
    int GetNestedFrame(double t) const;

    std::unique_ptr<CFrelDoc> m_pNestedDoc;
    int m_nNestedRate = 0;  // the nested project's own rate x 1000 before it took the clip's

protected:
    // The picture clip's copy and a copy of the nested project of its own.
    CPaneDocVideo(const CPaneDocVideo& other);
};
