/*
 * Declares the filter that owns one audio encoder for the span between OpenEncoder and
 * CloseEncoder.
 */
#pragma once
// A sound compressor of the catalogue as a filter: PCM in, the codec's packets out.
#include <memory>

#include "platform/dshow/AudioEncoder.h"
#include "platform/dshow/CompressorFilter.h"

class CAudioCompressorFilter : public CCompressorFilter {
public:
    CAudioCompressorFilter(const CompressorEntry& entry, const CLSID& clsid);
    ~CAudioCompressorFilter() override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;

protected:
    bool OpenEncoder(const CMediaType& input) override;
    void CloseEncoder() override;
    bool Encode(const BYTE* data, LONG size, const PacketSink& sink) override;
    bool FinishEncoder(const PacketSink& sink) override;
    double UnitsPerPosition() const override;

private:
    // Returns null for input that is not PCM or that the encoder refuses; leaves the members
    // untouched.
    std::unique_ptr<CAudioEncoder> Open(const CMediaType& input) const;

    // Null while no encoder is open, in which case Encode and FinishEncoder fail.
    std::unique_ptr<CAudioEncoder> m_encoder;
    // Both rates are kept after CloseEncoder, until the next successful open.
    DWORD m_nSamplesPerSec = 0;
    DWORD m_nAvgBytesPerSec = 0;
};

CBaseFilter* CreateAudioCompressor(const CompressorEntry& entry, const CLSID& clsid);
