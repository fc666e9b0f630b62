#pragma once
// One open sound conversion: PCM to PCM through libswresample, with the output the
// caller had no room for queued for the next call.
#include <cstdint>
#include <vector>

#include "platform/acm/Acm.h"

struct SwrContext;

class CAcmStream {
public:
    // 8 or 16 bits, 1 or 2 channels, 1 ... 384000 samples a second, whole-sample blocks.
    static bool IsConvertiblePcm(const WAVEFORMATEX& wf);
    // Null when the resampler cannot be set up.
    static CAcmStream* Create(const WAVEFORMATEX& src, const WAVEFORMATEX& dst);
    ~CAcmStream();
    CAcmStream(const CAcmStream&) = delete;
    CAcmStream& operator=(const CAcmStream&) = delete;

    // Destination bytes of a whole stream of srcBytes, and source bytes that give at most dstBytes.
    DWORD DestinationBytes(DWORD srcBytes) const;
    DWORD SourceBytes(DWORD dstBytes) const;

    MMRESULT Convert(ACMSTREAMHEADER& header, DWORD flags);

private:
    CAcmStream(const WAVEFORMATEX& src, const WAVEFORMATEX& dst, SwrContext* swr);
    void Restart();
    bool Resample(const BYTE* src, int64_t samples);
    bool FinishStream();

    WAVEFORMATEX m_src;
    WAVEFORMATEX m_dst;
    SwrContext* m_swr;
    int64_t m_nSamplesIn = 0;     // source samples taken since the stream started
    int64_t m_nSamplesOut = 0;    // destination samples made since then
    std::vector<BYTE> m_pending;  // made but not yet handed out, from m_nPendingStart on
    size_t m_nPendingStart = 0;
    std::vector<BYTE> m_silence;  // source silence that pushes the tail out at the end
};
