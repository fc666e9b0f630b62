#pragma once
// "VideoWriterProxy": the movie writer's frame source. Its pin's streaming thread
// takes one frame at a time from the handing thread, copies it into a sample
// stamped at frame / rate and releases the handing thread; handing over nothing
// ends the stream.
#include "media/WriterProxyEvents.h"
#include "platform/dshow/Source.h"
#include "platform/dshow/SourceStream.h"

constexpr CLSID CLSID_VideoWriterProxy = {0xF8D187A2, 0x381C, 0x4339, {0xB3, 0x31, 0x82, 0xD3, 0x74, 0x47, 0xA8, 0xCF}};
constexpr IID IID_IVideoWriterProxy = {0xF8D187A0, 0x381C, 0x4339, {0xB3, 0x31, 0x82, 0xD3, 0x74, 0x47, 0xA8, 0xCF}};

struct IVideoWriterProxy : public virtual IUnknown {
    virtual HRESULT SetFrameSize(LONG width, LONG height) = 0;
    virtual HRESULT SetFrameRate(float rate) = 0;
    virtual HRESULT SetBitDepth(LONG bits) = 0;
    // The filter's 256-entry palette, which the caller fills.
    virtual HRESULT GetPalette(RGBQUAD** palette) = 0;
    // Returns once the frame was copied (S_OK), or at once when no stream takes it
    // (E_FAIL); null ends the stream.
    virtual HRESULT DeliverFrame(const BYTE* bits) = 0;
};

class CVideoWriterProxy : public CSource, public IVideoWriterProxy {
public:
    CVideoWriterProxy();
    ~CVideoWriterProxy() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return CUnknown::AddRef(); }
    ULONG Release() override { return CUnknown::Release(); }

    HRESULT SetFrameSize(LONG width, LONG height) override;
    HRESULT SetFrameRate(float rate) override;
    HRESULT SetBitDepth(LONG bits) override;
    HRESULT GetPalette(RGBQUAD** palette) override;
    HRESULT DeliverFrame(const BYTE* bits) override;

    // A new filter with one reference for the caller.
    static CBaseFilter* CreateInstance();

private:
    friend class CVideoWriterProxyPin;
    WriterProxyEvents m_events;
    const BYTE* m_pFrame = nullptr;  // being handed over; null: the end
    LONG m_nBitDepth = 24;
    LONG m_nWidth = 320;
    LONG m_nHeight = 240;
    float m_fRate = 15.0f;
    DWORD m_dwBitRate = 307200;
    RGBQUAD m_palette[256] = {};
};
