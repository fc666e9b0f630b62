#pragma once
// Renderers: the filters that end a stream. A renderer derives from CBaseRenderer
// and implements CheckMediaType (S_OK for a type it takes) and DoRenderSample (one
// sample, on the upstream streaming thread; there is no clock, so it renders at
// once). Its one input pin, "In", is made by CreateInputPin: override that to give
// the pin its own proposed types (derive it from CRendererInputPin). While paused
// the renderer holds the first sample that comes until it runs, stops or flushes
// (so a seek in a paused graph keeps its first frame). The end of the stream posts
// EC_COMPLETE once the filter runs. m_InterfaceLock is the filter lock
// that guards the derived filter's settings.
#include "platform/dshow/InputPin.h"
#include "platform/dshow/BaseFilter.h"
#include "platform/win/Event.h"

class CBaseRenderer;

class CRendererInputPin : public CBaseInputPin {
public:
    CRendererInputPin(CBaseRenderer* renderer, HRESULT* phr, const CString& name = "In");

    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT Receive(CMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT BreakConnect() override;

protected:
    CBaseRenderer* m_pRenderer;
};

class CBaseRenderer : public CBaseFilter {
public:
    CBaseRenderer(const CLSID& clsid, const CString& name, HRESULT* phr);
    ~CBaseRenderer() override;

    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT DoRenderSample(CMediaSample* sample) = 0;
    virtual HRESULT SetMediaType(const CMediaType*) { return S_OK; }
    virtual HRESULT BreakConnect() { return S_OK; }
    virtual CRendererInputPin* CreateInputPin(HRESULT* phr);

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    CRendererInputPin* InputPin();
    CCritSec* InterfaceLock() { return &m_InterfaceLock; }

    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME tStart) override;
    // Waits, on the streaming thread, while the filter is paused and not flushing.
    void WaitWhilePaused();
    void SetFlushing(bool flushing);

    // The buffer size of the input allocator, 0 when there is none.
    LONG GetAllocatorBufferSize();

    // Stream events from the pin.
    HRESULT EndOfStream();
    void ResetEndOfStream();

protected:
    CCritSec m_InterfaceLock;
    CCritSec m_RendererLock;
    CRendererInputPin* m_pInputPin = nullptr;
    HANDLE m_evNotPaused; // set while running, stopped or flushing
    bool m_bEOS = false;          // end seen
    bool m_bEOSDelivered = false; // EC_COMPLETE posted
};
