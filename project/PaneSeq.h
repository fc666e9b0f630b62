#pragma once
// The clip of a numbered sequence of picture files (frame0001.bmp, frame0002.bmp, ...),
// one picture per source frame.
#include "project/PanePict.h"

class CPaneSeq : public CPaneVideo {
    DECLARE_SERIAL(CPaneSeq)
public:
    CPaneSeq() = default;
    // Opens without interaction: an unreadable first file throws the framework's file
    // exception. The clip covers every picture at speed 100 %.
    CPaneSeq(const CString& path, int rate, int displayMode);
    ~CPaneSeq() override = default;

    CPane* Clone() const override { return new CPaneSeq(*this); }
    int GetIconIndex() const override { return 2 * 4 + (m_bVisible ? 0 : 1); }
    BOOL CanTrim() const override { return TRUE; }
    BOOL AcceptsStrip(int strip) const override { return strip != 1; }
    BOOL Tune(CFrelDoc* doc) override;
    BOOL Trim(CFrelDoc* doc) override;
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    int64_t GetMediaDuration() const override { return m_nPictureCount; }
    void SetLength(int length) override;
    BOOL IsValidLength(int length) const override;
    int ClampLeftEdge(int x) const override;
    int ClampRightEdge(int x) const override;
    void GetFrame(double t, CImage* out, BOOL effects) override;
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void BuildContextMenu(CMenu* menu) override { BuildEffectsContextMenu(menu); }
    void Serialize(CArchive& ar) override;

    // Checks the first picture (with the missing-file recovery when interactive), then
    // counts the consecutive numbered files that exist.
    BOOL Open(BOOL interactive);
    // The source length in project frames: pictures * 10000 / step.
    double GetSourceLength() const;
    // The picture shown at clip-relative frame t, held within the pictures present.
    int PictureAt(double t) const;

    // Strip thumbnails go into the clip's cache keyed by picture index.
    int m_nPictureCount = 0;

protected:
    // A copy opens (and counts) its files again, without interaction.
    CPaneSeq(const CPaneSeq& other);

private:
    void CountPictures();
    // Draws picture `s` into `cell` from the cache; the first miss of a pass reads it.
    void DrawThumbnailCell(const StripDrawContext& ctx, int s, const CRect& cell, ThumbnailPass& pass);
};
