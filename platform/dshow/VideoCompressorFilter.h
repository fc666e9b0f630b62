#pragma once
// A video compressor of the catalogue as a filter: RGB frames of 8, 16 or 24 bits
// in, the codec's frames out. Its output pin takes the quality and key-frame
// settings; the DV compressor answers as a DV encoder.
#include <memory>

#include "platform/dshow/CompressorFilter.h"
#include "platform/dshow/CompressorInterfaces.h"
#include "platform/dshow/VideoEncoder.h"

class CVideoCompressorFilter : public CCompressorFilter, public IAMVideoCompression, public IDVEnc {
public:
    CVideoCompressorFilter(const CompressorEntry& entry, const CLSID& clsid);
    ~CVideoCompressorFilter() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return CUnknown::AddRef(); }
    ULONG Release() override { return CUnknown::Release(); }

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;

    HRESULT put_KeyFrameRate(LONG keyFrameRate) override;
    HRESULT get_KeyFrameRate(LONG* keyFrameRate) override;
    HRESULT put_Quality(double quality) override;
    HRESULT get_Quality(double* quality) override;
    HRESULT GetInfo(CString* version, CString* description, LONG* defaultKeyFrameRate, LONG* defaultPFramesPerKey,
                    double* defaultQuality, LONG* capabilities) override;

    bool IsDV() const;

protected:
    bool OpenEncoder(const CMediaType& input) override;
    void CloseEncoder() override;
    bool Encode(const BYTE* data, LONG size, const PacketSink& sink) override;
    bool FinishEncoder(const PacketSink& sink) override;
    double UnitsPerPosition() const override;

private:
    std::unique_ptr<CVideoEncoder> Open(const CMediaType& input, CString* error) const;

    std::unique_ptr<CVideoEncoder> m_encoder;
    REFERENCE_TIME m_tFrame = 0;  // duration of one frame
    LONG m_nFrameBytes = 0;       // of one input frame
    LONG m_nKeyFrameRate = 0;
    double m_dQuality = -1.0;
};

// The catalogue's video compressor that makes filters of this class.
CBaseFilter* CreateVideoCompressor(const CompressorEntry& entry, const CLSID& clsid);
