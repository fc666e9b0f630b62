#pragma once
// The sound of a whole other project as one clip: it owns a copy of that project and
// takes its sound from the copy's own mixer, in the copy's sound format, converted
// to what the caller wants and shaped by the clip's envelope.
#include <memory>

#include "project/PaneSound.h"

class CFrelDoc;

class CPaneDocSound : public CPaneSound {
    DECLARE_SERIAL(CPaneDocSound)
public:
    CPaneDocSound();
    // A snapshot of `source` run at this clip's rate, its sound on; the clip covers the
    // nested project's duration with a flat envelope.
    CPaneDocSound(const CString& path, int rate, int displayMode, const CFrelDoc& source);
    ~CPaneDocSound() override;

    CPane* Clone() const override { return new CPaneDocSound(*this); }
    int GetIconIndex() const override { return 2 * 7 + (m_bVisible ? 0 : 1); }
    BOOL Tune(CFrelDoc*) override { return FALSE; }
    CString GetTypeName() const override;
    void SetLength(int length) override;
    BOOL IsValidLength(int length) const override;
    int ClampLeftEdge(int x) const override;
    int ClampRightEdge(int x) const override;
    void Serialize(CArchive& ar) override;

    // The nested project's duration in bytes of its sound format.
    int64_t GetSourceLength() const override;
    void BeginPlayback() override;
    void EndPlayback() override;
    // One project frame of the nested project's sound: the block of the shared rule in
    // `want`, taken from the nested mix across nested frames; silence where the nested
    // format is no usable PCM or cannot be converted. `levels` is not filled.
    DWORD GetAudio(int frame, BYTE** out, const WAVEFORMATEX* want, int rate, DWORD* levels) override;
    DWORD GetDisplaySamples(int frame, BYTE** out, const WAVEFORMATEX* want, int rate) override;
    // No file to open.
    BOOL Open(BOOL) override { return TRUE; }

    // The nested project's duration in its frames.
    int GetDuration() const;

    std::unique_ptr<CFrelDoc> m_pNestedDoc;

protected:
    // The clip part, the envelope, both formats and a copy of the nested project.
    CPaneDocSound(const CPaneDocSound& other);
    DWORD WaveformSamples(int frame, BYTE** out, DWORD* size) override;

private:
    // The block of clip `frame` in `want` with the envelope; null without a usable `want`.
    DWORD NestedSound(int frame, BYTE** out, const WAVEFORMATEX& want, int rate);
    // `count` samples of the nested mix in its own format from nested sample `first` on.
    void GatherNestedSamples(int64_t first, int64_t count, BYTE* data);
};
