#pragma once
// The clip of a movie file: frames through the video file reader, timeline frames
// mapped to source frames through the marks, the speed and the stop frame.
#include <cstdint>

#include "project/PaneVideo.h"

class CVideoFileReader;

constexpr COLORREF kMovieStripColor = RGB(177, 78, 177);

class CPaneAVI : public CPaneVideo {
    DECLARE_SERIAL(CPaneAVI)
public:
    CPaneAVI();
    // Opens without interaction: an unreadable file throws the framework's file
    // exception. The clip covers the whole movie at speed 100 %.
    CPaneAVI(const CString& path, int rate, int displayMode);
    ~CPaneAVI() override;

    CPane* Clone() const override { return new CPaneAVI(*this); }
    int GetIconIndex() const override { return 2 * 0 + (m_bVisible ? 0 : 1); }
    BOOL HasSound() const override { return TRUE; }
    BOOL CanTrim() const override { return TRUE; }
    BOOL AcceptsStrip(int strip) const override { return strip != 1; }
    BOOL Tune(CFrelDoc* doc) override;
    BOOL Trim(CFrelDoc* doc) override;
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    COLORREF GetStripColor() const override;
    int64_t GetMediaDuration() const override;
    CSize GetFrameSize() const override;
    double GetMediaRate() const override;
    void SetLength(int length) override;
    BOOL IsValidLength(int length) const override;
    int ClampLeftEdge(int x) const override;
    int ClampRightEdge(int x) const override;
    void GetFrame(double t, CImage* out, BOOL effects) override;
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void BuildContextMenu(CMenu* menu) override { BuildEffectsContextMenu(menu); }
    void Serialize(CArchive& ar) override;

    // Opens the movie (with the missing-file recovery when interactive); FALSE on Skip.
    BOOL Open(BOOL interactive);
    // The source length in project frames at the current speed: frames x 10000 / step.
    double GetSourceLength() const;
    // The source frame shown at clip-relative time t: the stop frame when in use.
    int64_t SourceFrameAt(double t) const;

    CVideoFileReader* m_pReader = nullptr;  // owned; null when the file was skipped

protected:
    // A copy opens its own reader, without interaction.
    CPaneAVI(const CPaneAVI& other);

private:
    double SourcePosition(double t) const;
    // Source frame `s` from the cache into `cell`; the first miss of a pass decodes it.
    void DrawThumbnailCell(const StripDrawContext& ctx, int64_t s, const CRect& cell, ThumbnailPass& pass);

    // --- the reader, kept to these few calls ---
    static CVideoFileReader* NewReader(const CString& path);
    static void DeleteReader(CVideoFileReader*& reader);
    void SeekReader(int64_t frame);
    // The next frame's pixels (black past the end, `*more` then 0); null without a reader.
    const BYTE* NextFrame(BOOL* more);
    const BITMAPINFOHEADER* FrameFormat() const;
};
