#pragma once
// Sound format conversion through the Audio Compression Manager, as the sound clips
// use it: one stream from the file's format to the wanted one, or, for a compressed
// source that differs in more than its tag and block alignment, two streams through
// the source made 8-bit PCM.
#include <vector>

#include "platform/win/WaveFormat.h"

// The format made 8-bit PCM of the same channels and rate: the intermediate of the
// two-step conversion and what waveforms are drawn from.
WAVEFORMATEX DisplayFormatOf(const WAVEFORMATEX& format);

class CSoundConversion {
public:
    CSoundConversion() = default;
    ~CSoundConversion() { Close(); }
    CSoundConversion(const CSoundConversion&) = delete;
    CSoundConversion& operator=(const CSoundConversion&) = delete;

    // FALSE when a stream cannot be opened; nothing stays open then.
    BOOL Open(const WAVEFORMATEX& from, const WAVEFORMATEX& to);
    void Close();
    BOOL IsOpen() const { return m_nStreams > 0; }
    // Open for exactly this pair of formats.
    BOOL IsFor(const WAVEFORMATEX& from, const WAVEFORMATEX& to) const;
    // Converts `bytes` of source and appends what comes out to `out`; `start` and `end`
    // mark the first and the last block of the stream. FALSE when the conversion failed.
    BOOL Convert(const BYTE* source, DWORD bytes, std::vector<BYTE>& out, BOOL start, BOOL end);

    // Formats equal in tag, channels, rate, bytes per second, block alignment and bits.
    static BOOL SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b);
    // The source needs the two-step conversion to reach `to`.
    static BOOL NeedsIntermediate(const WAVEFORMATEX& from, const WAVEFORMATEX& to);

private:
    BOOL ConvertStream(int index, const BYTE* source, DWORD bytes, std::vector<BYTE>& out, BOOL start, BOOL end);

    WAVEFORMATEX m_from{}, m_to{};
    void* m_streams[2] = {nullptr, nullptr};
    int m_nStreams = 0;
    std::vector<BYTE> m_middle;
};
