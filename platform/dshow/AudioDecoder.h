#pragma once
// "Audio decoder": a compressed sound stream in, raw samples out in the decoder's
// own sample format, in pieces of at most kAudioChunk samples. Samples are numbered
// from the stream's first; after a seek (NewSegment) those before the position are
// dropped, so the sound starts exactly at the asked time.
#include "platform/dshow/DecoderFilter.h"

class CAudioDecoder : public CDecoderFilter {
public:
    static CBaseFilter* Create();
    ~CAudioDecoder() override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;

private:
    CAudioDecoder();
    // Opens the codec and learns its output format.
    bool Open();
    HRESULT TakeFrame(AVFrame* frame) override;
    void ResetNumbering(REFERENCE_TIME t) override;

    int m_rate = 0, m_channels = 0;
    AVSampleFormat m_format = AV_SAMPLE_FMT_NONE;
    int64_t m_first = 0; // first sample wanted
    int64_t m_next = -1; // number of the next decoded sample; -1 until a frame shows it
};

// Samples in one output piece.
constexpr int kAudioChunk = 4096;
constexpr const char* kAudioDecoderName = "Audio decoder";
constexpr CLSID CLSID_AudioDecoder = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x20, 0x03}};
