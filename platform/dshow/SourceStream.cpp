/*
 * Runs a thread that fills samples and sends them downstream while the pin is active. Active
 * commits the allocator and starts the thread; Inactive sets m_bStop, releases the waits the
 * thread may be in, and joins it. The loop ends on a stop, a refused delivery, the end of the
 * stream or an error.
 */
#include "platform/dshow/SourceStream.h"

CSourceStream::CSourceStream(const CString& name, CSource* filter)
    : CBaseOutputPin(filter, filter->pStateLock(), name), m_pSourceFilter(filter)
{
    filter->AddPin(this);
}

CSourceStream::~CSourceStream() = default;

HRESULT CSourceStream::CheckMediaType(const CMediaType* pmt)
{
    for (int i = 0;; ++i) {
        CMediaType mt;
        if (GetMediaType(i, &mt) != S_OK) return E_INVALIDARG;
        if (mt == *pmt) return S_OK;
    }
}

HRESULT CSourceStream::Active()
{
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr)) return hr;
    // Cleared before the thread starts, or a restarted stream would end at once.
    m_bStop = false;
    if (!m_thread.Create([this] { ThreadProc(); })) return E_FAIL;
    return S_OK;
}

HRESULT CSourceStream::Inactive()
{
    m_bStop = true;
    StopFilling();
    // Decommitting releases a thread waiting for a buffer.
    const HRESULT hr = CBaseOutputPin::Inactive();
    m_thread.Close();
    return hr;
}

void CSourceStream::ThreadProc()
{
    if (FAILED(OnThreadCreate())) {
        // OnThreadDestroy runs after a failed OnThreadCreate too, so overrides must cope with a
        // half-done setup.
        OnThreadDestroy();
        DeliverEndOfStream();
        return;
    }
    DoBufferProcessingLoop();
    OnThreadDestroy();
}

HRESULT CSourceStream::DoBufferProcessingLoop()
{
    while (!m_bStop) {
        // Declared inside the loop so that each pass lets go of its buffer; with one buffer,
        // holding it would make the next GetDeliveryBuffer wait until a stop.
        CComPtr<CMediaSample> sample;
        CMediaSample* raw = nullptr;
        HRESULT hr = GetDeliveryBuffer(&raw, nullptr, nullptr, 0);
        if (FAILED(hr)) return S_OK;
        sample.Attach(raw);
        hr = FillBuffer(sample);
        if (hr == S_OK) {
            hr = Deliver(sample);
            // Downstream stopped or refused: nothing more goes out.
            if (hr != S_OK) return S_OK;
        } else if (hr == S_FALSE) {
            DeliverEndOfStream();
            return S_OK;
        } else {
            DeliverEndOfStream();
            m_pSourceFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
            return hr;
        }
    }
    return S_OK;
}
