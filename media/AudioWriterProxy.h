#pragma once
// "AudioWriterProxy": the movie writer's sound source. Its pin's streaming thread
// takes one block (the sound of one movie frame) at a time from the handing thread
// and sends it on in samples of whole PCM frames; bytes short of a whole frame are
// carried into the next sample. Handing over nothing ends the stream.
#include <vector>

#include "media/WriterProxyEvents.h"
#include "platform/dshow/Source.h"
#include "platform/dshow/SourceStream.h"
#include "platform/win/WaveFormat.h"

constexpr CLSID CLSID_AudioWriterProxy = {0x4A2DBB42, 0xFFF8, 0x492C, {0x80, 0x94, 0x45, 0x95, 0x91, 0xDC, 0x75, 0x8E}};
constexpr IID IID_IAudioWriterProxy = {0x4A2DBB40, 0xFFF8, 0x492C, {0x80, 0x94, 0x45, 0x95, 0x91, 0xDC, 0x75, 0x8E}};

struct IAudioWriterProxy : public virtual IUnknown {
    // The movie's frames a second.
    virtual HRESULT SetRate(float rate) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // Returns once the block's `bytes` were sent (S_OK), or at once when no stream
    // takes them (E_FAIL); null ends the stream.
    virtual HRESULT Deliver(const BYTE* block, DWORD bytes) = 0;
};

class CAudioWriterProxy : public CSource, public IAudioWriterProxy {
public:
    CAudioWriterProxy();
    ~CAudioWriterProxy() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return CUnknown::AddRef(); }
    ULONG Release() override { return CUnknown::Release(); }

    HRESULT SetRate(float rate) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT Deliver(const BYTE* block, DWORD bytes) override;

    static CBaseFilter* CreateInstance();

private:
    friend class CAudioWriterProxyPin;
    WriterProxyEvents m_events;
    const BYTE* m_pBlock = nullptr;  // being handed over; null: the end
    DWORD m_nBlockBytes = 0;
    WAVEFORMATEX m_format = {};
    float m_fRate = 15.0f;
};
