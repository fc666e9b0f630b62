#pragma once
// The video reader's renderer "VideoReader": takes 24-bit RGB frames only and hands
// exactly one frame per request to the reader, copied straight into the reader's
// buffer on the streaming thread.
#include "platform/dshow/BaseRenderer.h"
#include "platform/win/Event.h"

constexpr IID IID_IVideoReader = {0xDAA74BF5, 0xF8F5, 0x4FED, {0x9F, 0xF4, 0x96, 0xB7, 0x8A, 0x37, 0x41, 0x6E}};
constexpr CLSID CLSID_VideoReader = {0xE0D69F09, 0x34F8, 0x4FED, {0xB8, 0x13, 0xFC, 0x60, 0xD4, 0x97, 0xBD, 0xF8}};

struct IVideoReader : public virtual IUnknown {
    virtual HRESULT GetMediaType(CMediaType* pmt) = 0;
    virtual HRESULT GetSampleSize(DWORD* size) = 0;
    // While set, samples are dropped; setting it also drops a request not yet served.
    virtual HRESULT SetAbort(BOOL abort) = 0;
    virtual HRESULT RequestFrame() = 0;
    virtual HRESULT SetFreeRun(BOOL freeRun) = 0;
    virtual HRESULT SetBuffer(DWORD reserved, DWORD size, BYTE* buffer) = 0;
    virtual HRESULT GetCopiedLength(BOOL reset, DWORD* length) = 0;
    virtual HRESULT SetNotifyEvent(HANDLE event) = 0;
};

class CVideoReaderFilter;

class CVideoReaderPin : public CRendererInputPin {
public:
    CVideoReaderPin(CVideoReaderFilter* filter, HRESULT* phr);
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
};

class CVideoReaderFilter : public CBaseRenderer, public IVideoReader {
public:
    explicit CVideoReaderFilter(HRESULT* phr);
    ~CVideoReaderFilter() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT DoRenderSample(CMediaSample* sample) override;
    CRendererInputPin* CreateInputPin(HRESULT* phr) override;

    HRESULT GetMediaType(CMediaType* pmt) override;
    HRESULT GetSampleSize(DWORD* size) override;
    HRESULT SetAbort(BOOL abort) override;
    HRESULT RequestFrame() override;
    HRESULT SetFreeRun(BOOL freeRun) override;
    HRESULT SetBuffer(DWORD reserved, DWORD size, BYTE* buffer) override;
    HRESULT GetCopiedLength(BOOL reset, DWORD* length) override;
    HRESULT SetNotifyEvent(HANDLE event) override;

private:
    CMediaType m_mtStored;
    HANDLE m_hAbort;
    HANDLE m_hRequest;
    HANDLE m_hFreeRun;
    HANDLE m_hNotify = nullptr;
    std::atomic<DWORD> m_nCopied{0};
    DWORD m_nBufferSize = 0;
    BYTE* m_pBuffer = nullptr;
};
