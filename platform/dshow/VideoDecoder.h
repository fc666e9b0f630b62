#pragma once
// "Video decoder": a compressed picture stream in, raw pictures out at a constant
// rate. Output frame n is the picture shown at n / rate from the first: a frame
// that comes late is repeated over the slots it missed, one overtaken by the next
// is dropped. After a seek (NewSegment) the frames are numbered from the position's
// slot, so a frame read after a seek is the one a read from the start gives there.
#include "platform/dshow/DecoderFilter.h"

struct SwsContext;

class CVideoDecoder : public CDecoderFilter {
public:
    static CBaseFilter* Create();
    ~CVideoDecoder() override;

    HRESULT CheckInputType(const CMediaType* in) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT GetMediaType(int iPosition, CMediaType* out) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;
    HRESULT StartStreaming() override;

private:
    CVideoDecoder();
    HRESULT TakeFrame(AVFrame* frame) override;
    void ResetNumbering(REFERENCE_TIME t) override;
    void Drained() override;
    HRESULT Emit(const AVFrame* frame, int64_t index);
    int64_t Slot(int64_t t) const;

    AVFrame* m_held = nullptr; // the latest frame whose slot has not been sent
    SwsContext* m_sws = nullptr;
    AVRational m_rate{25, 1};
    int64_t m_next = 0;        // slot of the next frame out
    int64_t m_lastSlot = -1;
    int64_t m_heldSlot = 0;
    bool m_bHeld = false;
    bool m_bSeenKey = false;
};

constexpr const char* kVideoDecoderName = "Video decoder";
constexpr CLSID CLSID_VideoDecoder = {0x3F0A61C2, 0x5B7E, 0x4C11, {0x8D, 0x2A, 0x6E, 0x01, 0x9B, 0x44, 0x20, 0x01}};
