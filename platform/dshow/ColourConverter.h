#pragma once
// "Colour converter": raw pictures from one layout to another of the same size
// with libswscale (decoded YUV into the readers' 24-bit bitmaps, bitmaps into what
// an encoder takes). It offers the bitmap layouts first, then the common YUV ones.
#include "platform/dshow/TransformFilter.h"

struct SwsContext;

class CColourConverter : public CTransformFilter {
public:
    static CBaseFilter* Create();
    ~CColourConverter() override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Transform(CMediaSample* in, CMediaSample* out) override;
    HRESULT StartStreaming() override;

private:
    CColourConverter();
    SwsContext* m_sws = nullptr;
};

constexpr const char* kColourConverterName = "Colour converter";
constexpr CLSID CLSID_ColourConverter = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x20, 0x02}};
