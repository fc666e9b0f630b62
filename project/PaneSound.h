#pragma once
// The clip of the sound strips: the sound of a sound file or of a movie, read through
// the audio file reader, converted to whatever format the caller asks for and shaped
// by a volume envelope.
#include <cstdint>
#include <memory>
#include <vector>

#include "media/PointList.h"
#include "platform/win/WaveFormat.h"
#include "project/Pane.h"
#include "project/SoundConversion.h"

class CAudioFileReader;

// Envelope levels: 128 is unity gain, 256 doubles, 0 silences.
constexpr int kUnityLevel = 128;
// Hit codes of envelope points: an inner point, the first or the last point.
constexpr int kHitEnvelopePoint = 5;
constexpr int kHitEnvelopeEnd = 6;

class CPaneSound : public CPane {
    DECLARE_SERIAL(CPaneSound)
public:
    CPaneSound();
    // Opens without interaction: an unreadable file throws the framework's file
    // exception. The clip covers the whole sound with a flat envelope of two points.
    CPaneSound(const CString& path, int rate, int displayMode);
    ~CPaneSound() override;

    CPane* Clone() const override { return new CPaneSound(*this); }
    int GetIconIndex() const override { return 2 * 1 + (m_bVisible ? 0 : 1); }
    BOOL HasSound() const override { return TRUE; }
    // Envelope points first (5 inner, 6 first or last), then the clip's edges and body.
    int HitTest(const StripDrawContext& ctx, CPoint pt) const override;
    BOOL Tune(CFrelDoc* doc) override;
    void ShowInfo(CFrelDoc* doc) override;
    CString GetTypeName() const override;
    COLORREF GetStripColor() const override { return RGB(255, 255, 255); }
    void SetLength(int length) override;
    BOOL IsValidLength(int length) const override;
    int ClampLeftEdge(int x) const override;
    int ClampRightEdge(int x) const override;
    // The waveform of frame t on the clip's dark body colour: its bin thumbnail.
    void GetFrame(double t, CImage* out, BOOL effects) override;
    void DrawOnStrip(const StripDrawContext& ctx) override;
    void Serialize(CArchive& ar) override;

    // --- operations added by sound clips ---
    // The current reader's length in samples.
    virtual int64_t GetSourceLength() const;
    // Reading on through a second reader, positioned by the next GetAudio.
    virtual void BeginPlayback();
    virtual void EndPlayback();
    // One project frame of sound: clip-relative `frame` in format `want` at `rate`
    // (frames per 1000 s), the volume envelope applied. Hands over a buffer of exactly
    // SoundBlockBytes(start + frame) bytes in `*out` (free it with delete[]); what the
    // file does not hold is silence. Returns the bytes the file gave for the frame (0
    // outside the clip); 0 without a buffer when the conversion cannot be made.
    // `levels`, when given, gets the frame's peaks (right << 16 | left, percent).
    virtual DWORD GetAudio(int frame, BYTE** out, const WAVEFORMATEX* want, int rate, DWORD* levels);
    // The packed peaks of one frame in `want` at the clip's own rate.
    virtual DWORD GetFramePeaks(int frame, const WAVEFORMATEX* want);
    // As GetAudio without the playback seek and the peaks; a null `want` is the file's format.
    virtual DWORD GetDisplaySamples(int frame, BYTE** out, const WAVEFORMATEX* want, int rate);
    // The waveform offset at sample `i` of display-format data, for half height `h`;
    // 128 for a sample not wholly inside the `bytes` of data.
    virtual int SampleToLevel(const BYTE* data, int i, int h, DWORD bytes) const;
    // Opens the file (with the missing-file recovery when interactive); FALSE on Skip.
    virtual BOOL Open(BOOL interactive);

    // --- the envelope ---
    // The level at source frame x: linear between points, 128 outside them.
    int GetEnvelopeLevel(int x) const;
    // The 7 x 7 rectangle around an envelope point on the strip.
    CRect GetPointRect(const StripDrawContext& ctx, CPoint point) const;
    // The first point under `pt` becomes the hot point (none for x -999999); TRUE when it changed.
    BOOL SetHotPoint(const StripDrawContext& ctx, CPoint pt);
    void SetHotPointLevel(int level);
    // A new point at frame pt.x with the level of the point after it; FALSE at or
    // after the last point and where a point already is.
    BOOL InsertEnvelopePoint(CPoint pt);
    // Removes the first inner point at frame x; the first and last points stay.
    BOOL DeleteEnvelopePoint(int x);
    int GetHotPoint() const { return m_nHotPoint; }
    // The envelope changed: the waveform thumbnails show it, so they go.
    void EnvelopeChanged() { m_cache.Clear(); }
    // Scales `count` sample frames of `data` in place by the level at source frame
    // `p`; `levels`, when given, gets the peaks of the scaled samples.
    void ApplyEnvelope(int p, BYTE* data, DWORD count, const WAVEFORMATEX* format, DWORD* levels) const;

    const WAVEFORMATEX* GetFileFormat() const { return m_pFileFormat.get(); }
    const WAVEFORMATEX& GetDisplayFormat() const { return m_fmtDisplay; }
    // The source's first sample for clip-relative `frame` at `rate`: the in-point's
    // first sample plus the samples of the timeline blocks from the start on, so the
    // frames of a clip read its sound with no gap or overlap.
    int64_t SourceFirstSample(int frame, int rate) const;

    BOOL m_bRestart = FALSE;
    CAudioFileReader* m_pPlayReader = nullptr;  // owned
    CAudioFileReader* m_pReader = nullptr;      // owned
    CAudioFileReader* m_pCurReader = nullptr;
    std::unique_ptr<WAVEFORMATEX> m_pFileFormat;
    WAVEFORMATEX m_fmtDisplay{};
    CPointList m_envelope;
    // The point under the mouse, as an index into the envelope; -1 for none.
    int m_nHotPoint = -1;

protected:
    // The clip part and the envelope; opens its own reader without interaction.
    CPaneSound(const CPaneSound& other);
    // The clip part and the envelope only, for clips that read no sound file.
    struct NoFile {};
    CPaneSound(const CPaneSound& other, NoFile) : CPane(other), m_envelope(other.m_envelope) {}
    // The display-format samples of `frame` that waveforms are drawn from, the envelope
    // applied: the bytes given, the buffer in `*out`, its size in `*size`.
    virtual DWORD WaveformSamples(int frame, BYTE** out, DWORD* size);

private:
    // One frame as the file gives it through `reader`, made `want`, the envelope not yet
    // applied: the bytes the file gave, the buffer in `*out` and its size in `*size`
    // (no buffer when the conversion cannot be made). Reading on keeps one conversion
    // open across frames.
    DWORD ReadFrame(CAudioFileReader* reader, int frame, BYTE** out, DWORD* size, const WAVEFORMATEX& want, int rate);
    // `bytes` from sample `first` on; a random-access read that came back short inside
    // the file is tried once more.
    DWORD ReadRange(CAudioFileReader* reader, int64_t first, BYTE* data, DWORD bytes) const;
    // ReadFrame with the envelope applied; `size` may be null.
    DWORD DisplaySamples(CAudioFileReader* reader, int frame, BYTE** out, DWORD* size, const WAVEFORMATEX* want,
                         int rate);
    // Draws the waveform of `frame` into `area` with the current pen, from the random-access reader.
    void DrawWaveform(CDC& dc, const CRect& area, int frame);
    // A waveform thumbnail of `frame` from the cache into `cell`; the first miss of a pass draws one.
    void DrawWaveformCell(const StripDrawContext& ctx, int frame, const CRect& cell, ThumbnailPass& pass);
    void DrawEnvelope(const StripDrawContext& ctx);
    void CloseReaders();

    // --- the reader, kept to these few calls ---
    static CAudioFileReader* NewReader(const CString& path, int mode);
    static void DeleteReader(CAudioFileReader*& reader);
    static DWORD ReadSamples(CAudioFileReader* reader, int64_t first, BYTE* data, DWORD bytes);
    static void SeekReader(CAudioFileReader* reader, int64_t sample);
    static int64_t ReaderLength(const CAudioFileReader* reader);
    static WAVEFORMATEX ReaderFormat(CAudioFileReader* reader);

    // Reading on: the conversion that stays open, and what it made beyond the last frame.
    CSoundConversion m_playConversion;
    std::vector<BYTE> m_playPending;
    std::vector<BYTE> m_playSource;
    bool m_bPlayStreamStarted = false;
};
