/*
 * Holds samples at a gate while the filter is paused and reports the end of the stream. A sample
 * enters through the pin's Receive, waits on m_evNotPaused, and then goes to the derived
 * DoRenderSample on the same thread. Pause closes the gate; Run, Stop and the start of a flush
 * open it. The two end-of-stream flags, guarded by m_RendererLock, let EndOfStream and Run share
 * the posting of EC_COMPLETE without repeating it.
 */
#include "platform/dshow/BaseRenderer.h"

#include <new>

CRendererInputPin::CRendererInputPin(CBaseRenderer* renderer, HRESULT* phr, const CString& name)
    : CBaseInputPin(renderer, renderer->InterfaceLock(), name), m_pRenderer(renderer)
{
    if (phr) *phr = S_OK;
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* pmt) { return m_pRenderer->CheckMediaType(pmt); }

HRESULT CRendererInputPin::SetMediaType(const CMediaType* pmt)
{
    HRESULT hr = CBaseInputPin::SetMediaType(pmt);
    // If the renderer refuses, the error makes the pin's ReceiveConnection roll back the type just
    // stored.
    return FAILED(hr) ? hr : m_pRenderer->SetMediaType(pmt);
}

HRESULT CRendererInputPin::Receive(CMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    if (hr != S_OK) return hr;
    m_pRenderer->WaitWhilePaused();
    // The wait may have ended through a stop or a flush instead of Run, so the state is checked
    // again before rendering.
    hr = CheckStreaming();
    if (hr != S_OK) return hr;
    return m_pRenderer->DoRenderSample(sample);
}

HRESULT CRendererInputPin::EndOfStream()
{
    const HRESULT hr = CBaseInputPin::EndOfStream();
    if (hr != S_OK) return hr;
    // Does not wait at the gate: an end that arrives while paused is only recorded, and Run posts
    // it later.
    return m_pRenderer->EndOfStream();
}

HRESULT CRendererInputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    // Opens the gate after the base has begun its flush, so a held sample meets that state in its
    // second CheckStreaming.
    m_pRenderer->SetFlushing(true);
    m_pRenderer->ResetEndOfStream();
    return S_OK;
}

HRESULT CRendererInputPin::EndFlush()
{
    // Closes the gate again, if paused, before the base ends its flush, so the first sample after
    // a seek is held.
    m_pRenderer->SetFlushing(false);
    return CBaseInputPin::EndFlush();
}

HRESULT CRendererInputPin::BreakConnect()
{
    m_pRenderer->BreakConnect();
    return CBaseInputPin::BreakConnect();
}

CBaseRenderer::CBaseRenderer(const CLSID& clsid, const CString& name, HRESULT* phr)
    : CBaseFilter(name, &m_InterfaceLock, clsid), m_evNotPaused(CreateEvent(TRUE, TRUE))
{
    if (phr) *phr = m_evNotPaused ? S_OK : E_OUTOFMEMORY;
}

CBaseRenderer::~CBaseRenderer()
{
    delete m_pInputPin;
    CloseHandle(m_evNotPaused);
}

void CBaseRenderer::WaitWhilePaused() { WaitForSingleObject(m_evNotPaused, INFINITE); }

void CBaseRenderer::SetFlushing(bool flushing)
{
    if (flushing || m_State != State_Paused)
        SetEvent(m_evNotPaused);
    else
        ResetEvent(m_evNotPaused);
}

HRESULT CBaseRenderer::Pause()
{
    CAutoLock lock(&m_InterfaceLock);
    // Leaving stopped begins a new stream: an end the old stream delivered while the
    // graph was stopping (the renderer stops before its source) is not this one's.
    if (m_State == State_Stopped) ResetEndOfStream();
    // Closed before the base activates the pins, so that a sample arriving at once is already
    // held; a failed pause reopens it.
    ResetEvent(m_evNotPaused);
    const HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr)) SetEvent(m_evNotPaused);
    return hr;
}

CRendererInputPin* CBaseRenderer::CreateInputPin(HRESULT* phr) { return new (std::nothrow) CRendererInputPin(this, phr); }

CRendererInputPin* CBaseRenderer::InputPin()
{
    CAutoLock lock(&m_InterfaceLock);
    // Made on first use because a virtual CreateInputPin called from the base constructor would
    // not reach a derived override. After a failure the pointer stays null and the next call tries
    // again.
    if (!m_pInputPin) {
        HRESULT hr = S_OK;
        m_pInputPin = CreateInputPin(&hr);
        if (m_pInputPin && FAILED(hr)) {
            delete m_pInputPin;
            m_pInputPin = nullptr;
        }
    }
    return m_pInputPin;
}

CBasePin* CBaseRenderer::GetPin(int n) { return n == 0 ? InputPin() : nullptr; }

HRESULT CBaseRenderer::Stop()
{
    {
        CAutoLock lock(&m_RendererLock);
        m_bEOS = m_bEOSDelivered = false;
    }
    SetEvent(m_evNotPaused);
    return CBaseFilter::Stop();
}

HRESULT CBaseRenderer::Run(REFERENCE_TIME tStart)
{
    HRESULT hr;
    {
        CAutoLock lock(&m_InterfaceLock);
        hr = CBaseFilter::Run(tStart);
        SetEvent(m_evNotPaused);
    }
    if (FAILED(hr)) return hr;
    // An end that came while paused is reported now.
    bool post = false;
    {
        CAutoLock lock(&m_RendererLock);
        // An end seen while paused has m_bEOS set and m_bEOSDelivered clear, so it posts here; one
        // already posted while running does not post again after a pause and a second Run.
        if (m_bEOS && !m_bEOSDelivered) post = m_bEOSDelivered = true;
    }
    if (post) NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

LONG CBaseRenderer::GetAllocatorBufferSize()
{
    // Creates the pin if it does not exist yet; a failed GetProperties also gives 0.
    CRendererInputPin* pin = InputPin();
    if (!pin || !pin->Allocator()) return 0;
    ALLOCATOR_PROPERTIES props;
    return SUCCEEDED(pin->Allocator()->GetProperties(&props)) ? props.cbBuffer : 0;
}

HRESULT CBaseRenderer::EndOfStream()
{
    bool post = false;
    {
        CAutoLock lock(&m_RendererLock);
        m_bEOS = true;
        if (m_State == State_Running && !m_bEOSDelivered) post = m_bEOSDelivered = true;
    }
    // Posted after the lock is released, so the event sink is not called while m_RendererLock is
    // held.
    if (post) NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

void CBaseRenderer::ResetEndOfStream()
{
    CAutoLock lock(&m_RendererLock);
    m_bEOS = m_bEOSDelivered = false;
}
