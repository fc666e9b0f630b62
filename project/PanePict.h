#pragma once
// The clip of one still picture, shown for as long as it lies on the timeline, and
// the picture-file reading that it shares with the picture-sequence clip.
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "project/PaneVideo.h"

// A picture read from a file: a 24-bit bitmap header followed by its bottom-up rows.
struct FreePicture {
    void operator()(BITMAPINFOHEADER* p) const { std::free(p); }
};
using PictureBlock = std::unique_ptr<BITMAPINFOHEADER, FreePicture>;

// Reads the first picture of `path` as 24-bit RGB; null when it cannot be read.
// Asks nothing; shows a progress window only with `progress`.
PictureBlock ReadPictureBlock(const CString& path, BOOL progress = FALSE);
// Reads the picture (through the shared picture cache) and resamples it (bilinear)
// into `out`; FALSE when unreadable.
BOOL ReadPictureInto(const CString& path, CImage* out);
// Checks that the clip's picture file reads, with the missing-file recovery when
// interactive: a relative path is taken from the folder of the project being loaded;
// FALSE when the user chose Skip (the clip is marked missing). Throws the framework's
// file exception when not interactive, on Cancel and on a cancelled Find.
BOOL OpenPictureFile(CPane& clip, BOOL interactive);
// The frame of clip-relative time `t`, truncated toward zero (a half frame before
// the start is frame 0); -1 for a time that no frame of a clip has.
int PictureClipFrame(double t);
// Frame `t` of picture clip `clip` into `out`, from the picture of the file `fileName` names
// for the clip's frame, then with the clip's effects when `effects`. A time outside the
// clip clears `out`; an unreadable picture throws CMyException. Asks nothing.
void GetPictureFrame(CPaneVideo& clip, double t, CImage* out, BOOL effects,
                     const std::function<CString()>& fileName);

// Length in frames of a new picture clip (the insert preference); 30 until the
// application sets it. Values below 1 are taken as 1.
void SetDefaultPictureLength(int frames);
int GetDefaultPictureLength();

constexpr COLORREF kPictureStripColor = RGB(19, 108, 70);

class CPanePict : public CPaneVideo {
    DECLARE_SERIAL(CPanePict)
public:
    CPanePict() = default;
    // Opens without interaction: an unreadable file throws the framework's file exception.
    CPanePict(const CString& path, int rate, int displayMode);
    ~CPanePict() override = default;

    CPane* Clone() const override { return new CPanePict(*this); }
    int GetIconIndex() const override { return 2 * 3 + (m_bVisible ? 0 : 1); }
    BOOL HasFrames() const override { return FALSE; }
    BOOL AcceptsStrip(int strip) const override { return strip != 1; }
    BOOL Tune(CFrelDoc*) override { return TRUE; }
    BOOL Trim(CFrelDoc*) override { return TRUE; }
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    void GetFrame(double t, CImage* out, BOOL effects) override;
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void BuildContextMenu(CMenu* menu) override { BuildEffectsContextMenu(menu); }
    void Serialize(CArchive& ar) override;

    BOOL Open(BOOL interactive) { return OpenPictureFile(*this, interactive); }
    // Reads the picture, resamples it to `size` and puts it into `bitmap`; the bitmap
    // stays empty when the picture cannot be read.
    void MakeCellBitmap(CDC* dc, CSize size, CBitmap* bitmap);

    CBitmap m_bmpCell;

protected:
    // A copy opens its file again, without interaction.
    CPanePict(const CPanePict& other);
};
