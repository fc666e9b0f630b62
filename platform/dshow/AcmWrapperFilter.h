#pragma once
// "ACM Wrapper": PCM in, PCM out through a sound conversion stream. It offers the
// sound as it comes, then 48 kHz 16-bit stereo, so that a filter that takes neither
// the input's rate nor its layout still connects.
#include <vector>

#include "platform/acm/Acm.h"
#include "platform/dshow/TransformFilter.h"

class CAcmWrapperFilter : public CTransformFilter {
public:
    CAcmWrapperFilter();
    ~CAcmWrapperFilter() override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;
    HRESULT SetMediaType(PIN_DIRECTION dir, const CMediaType* pmt) override;
    HRESULT BreakConnect(PIN_DIRECTION dir) override;
    HRESULT StartStreaming() override;
    HRESULT Receive(CMediaSample* in) override;
    HRESULT EndOfStream() override;

    static CBaseFilter* Create();

private:
    HRESULT Convert(const BYTE* data, DWORD size, DWORD flags);
    void CloseStream();

    HACMSTREAM m_has = nullptr;
    WAVEFORMATEX m_in = {};
    WAVEFORMATEX m_out = {};
    bool m_bStart = true;         // the next block starts the stream
    int64_t m_nSamplesOut = 0;    // samples sent since streaming began
    std::vector<BYTE> m_source;   // the block being converted
};
