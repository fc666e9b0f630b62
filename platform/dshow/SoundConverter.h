#pragma once
// "Sound converter": raw samples into PCM at the same rate with libswresample.
// It offers the nearest PCM first: 8-bit for 8-bit sound, else 16-bit, with the
// same channels (more than two are mixed down to stereo), then the other PCM forms.
#include "platform/dshow/TransformFilter.h"

struct SwrContext;

class CSoundConverter : public CTransformFilter {
public:
    static CBaseFilter* Create();
    ~CSoundConverter() override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(CMediaSample* in, CMediaSample* out) override;
    HRESULT StartStreaming() override;

private:
    CSoundConverter();
    SwrContext* m_swr = nullptr;
};

constexpr const char* kSoundConverterName = "Sound converter";
constexpr CLSID CLSID_SoundConverter = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x20, 0x04}};
