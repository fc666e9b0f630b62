#pragma once
// The sound reader's renderer "AudioReader": takes PCM only. Armed for a range it
// fills the reader's buffer from successive samples and reports once it is full;
// armed for blocks it copies one sample per "go" into the reader's block buffer.
// Bytes to skip are dropped first. Until armed, every sample is dropped.
#include "platform/dshow/BaseRenderer.h"
#include "platform/win/Event.h"

constexpr IID IID_IAudioReader = {0xED708B1A, 0xE2B3, 0x48DA, {0xA6, 0x1E, 0x64, 0x73, 0x94, 0x4C, 0x94, 0xBF}};
constexpr CLSID CLSID_AudioReader = {0x4C5CE9F0, 0x0848, 0x4C8B, {0x94, 0x64, 0x30, 0xB1, 0xBB, 0x5B, 0x30, 0xC4}};

struct IAudioReader : public virtual IUnknown {
    virtual HRESULT SetNotifyEvent(HANDLE event) = 0;
    virtual HRESULT SetWaitEvents(HANDLE go, HANDLE abort) = 0;
    virtual HRESULT SetSkipBytes(DWORD count) = 0;
    virtual HRESULT SetBuffer(int mode, DWORD size, BYTE* buffer) = 0;
    virtual HRESULT GetMediaType(CMediaType* pmt) = 0;
    virtual HRESULT GetSampleSize(DWORD* size) = 0;
    virtual HRESULT GetCopiedBytes(DWORD* count) = 0;
    virtual HRESULT ResetCopied() = 0;
};

class CAudioReaderFilter;

class CAudioReaderPin : public CRendererInputPin {
public:
    CAudioReaderPin(CAudioReaderFilter* filter, HRESULT* phr);
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
};

class CAudioReaderFilter : public CBaseRenderer, public IAudioReader {
public:
    explicit CAudioReaderFilter(HRESULT* phr);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT DoRenderSample(CMediaSample* sample) override;
    CRendererInputPin* CreateInputPin(HRESULT* phr) override;

    HRESULT SetNotifyEvent(HANDLE event) override;
    HRESULT SetWaitEvents(HANDLE go, HANDLE abort) override;
    HRESULT SetSkipBytes(DWORD count) override;
    HRESULT SetBuffer(int mode, DWORD size, BYTE* buffer) override;
    HRESULT GetMediaType(CMediaType* pmt) override;
    HRESULT GetSampleSize(DWORD* size) override;
    HRESULT GetCopiedBytes(DWORD* count) override;
    HRESULT ResetCopied() override;

private:
    CMediaType m_mtStored;
    int m_nCopyMode = -1;
    bool m_bArmed = false;
    DWORD m_nCopied = 0;
    DWORD m_nSkip = 0;
    BYTE* m_pBuffer = nullptr;
    DWORD m_nSize = 0;
    HANDLE m_hNotify = nullptr;
    HANDLE m_hGo = nullptr;
    HANDLE m_hAbort = nullptr;
};
