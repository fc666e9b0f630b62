/*
 * Passes samples and stream events from an input pin through a transform to an output pin. The
 * pins hand their questions to the filter, so a derived filter decides types, buffer sizes and
 * conversion in one place. The input must be connected before the output, whose types depend on
 * it. m_csFilter guards state changes and m_csReceive guards streaming; Stop takes both, in that
 * order.
 */
#include "platform/dshow/TransformFilter.h"

CTransformInputPin::CTransformInputPin(CTransformFilter* filter, const CString& name)
    : CBaseInputPin(filter, filter->FilterLock(), name), m_pTransformFilter(filter)
{
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* pmt)
{
    const HRESULT hr = m_pTransformFilter->CheckInputType(pmt);
    // S_FALSE is a success code and would slip past a FAILED test, so a plain no becomes an error.
    if (hr != S_OK) return hr == S_FALSE || FAILED(hr) ? VFW_E_TYPE_NOT_ACCEPTED : hr;
    // With the output already connected, the new input must still fit it.
    if (m_pTransformFilter->Output()->IsConnected())
        return m_pTransformFilter->CheckTransform(pmt, &m_pTransformFilter->Output()->CurrentMediaType());
    return S_OK;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* pmt)
{
    HRESULT hr = CBaseInputPin::SetMediaType(pmt);
    return FAILED(hr) ? hr : m_pTransformFilter->SetMediaType(PINDIR_INPUT, pmt);
}

HRESULT CTransformInputPin::CheckConnect(CBasePin* peer)
{
    HRESULT hr = CBaseInputPin::CheckConnect(peer);
    return FAILED(hr) ? hr : m_pTransformFilter->CheckConnect(PINDIR_INPUT, peer);
}

HRESULT CTransformInputPin::CompleteConnect(CBasePin* receivePin)
{
    HRESULT hr = CBaseInputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : m_pTransformFilter->CompleteConnect(PINDIR_INPUT, receivePin);
}

HRESULT CTransformInputPin::BreakConnect()
{
    // The filter is told first, while the base class has not yet undone the connection.
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::Receive(CMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    // S_FALSE stops the sample here as well and goes back upstream, where a CSourceStream loop
    // ends on it.
    if (hr != S_OK) return hr;
    return m_pTransformFilter->Receive(sample);
}

HRESULT CTransformInputPin::EndOfStream()
{
    if (CBaseInputPin::EndOfStream() != S_OK) return S_FALSE;
    return m_pTransformFilter->EndOfStream();
}

HRESULT CTransformInputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    return m_pTransformFilter->BeginFlush();
}

HRESULT CTransformInputPin::EndFlush()
{
    // The reverse of BeginFlush: downstream is told to end its flush before this pin does.
    const HRESULT hr = m_pTransformFilter->EndFlush();
    CBaseInputPin::EndFlush();
    return hr;
}

HRESULT CTransformInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate)
{
    CBasePin::NewSegment(tStart, tStop, rate);
    return m_pTransformFilter->NewSegment(tStart, tStop, rate);
}

CTransformOutputPin::CTransformOutputPin(CTransformFilter* filter, const CString& name)
    : CBaseOutputPin(filter, filter->FilterLock(), name), m_pTransformFilter(filter)
{
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* pmt)
{
    // The output type is judged against the input's, which is settled only once the input is
    // connected.
    if (!m_pTransformFilter->Input()->IsConnected()) return VFW_E_NOT_CONNECTED;
    return m_pTransformFilter->CheckTransform(&m_pTransformFilter->Input()->CurrentMediaType(), pmt);
}

HRESULT CTransformOutputPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (!m_pTransformFilter->Input()->IsConnected()) return VFW_E_NOT_CONNECTED;
    return m_pTransformFilter->GetMediaType(iPosition, pmt);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* pmt)
{
    HRESULT hr = CBaseOutputPin::SetMediaType(pmt);
    return FAILED(hr) ? hr : m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, pmt);
}

HRESULT CTransformOutputPin::CheckConnect(CBasePin* peer)
{
    // Checked before the base class, which would store the peer in m_pInputPin.
    if (!m_pTransformFilter->Input()->IsConnected()) return VFW_E_NOT_CONNECTED;
    HRESULT hr = CBaseOutputPin::CheckConnect(peer);
    return FAILED(hr) ? hr : m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, peer);
}

HRESULT CTransformOutputPin::CompleteConnect(CBasePin* receivePin)
{
    HRESULT hr = CBaseOutputPin::CompleteConnect(receivePin);
    return FAILED(hr) ? hr : m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, receivePin);
}

HRESULT CTransformOutputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    return m_pTransformFilter->DecideBufferSize(alloc, request);
}

CTransformFilter::CTransformFilter(const CString& name, const CLSID& clsid, const CString& inName, const CString& outName)
    : CBaseFilter(name, &m_csFilter, clsid),
      m_pInput(new CTransformInputPin(this, inName)),
      m_pOutput(new CTransformOutputPin(this, outName))
{
}

CTransformFilter::~CTransformFilter()
{
    delete m_pInput;
    delete m_pOutput;
}

CBasePin* CTransformFilter::GetPin(int n)
{
    if (n == 0) return m_pInput;
    if (n == 1) return m_pOutput;
    return nullptr;
}

// Not pure, because a filter that overrides Receive has no need of it.
HRESULT CTransformFilter::Transform(CMediaSample*, CMediaSample*) { return E_UNEXPECTED; }

HRESULT CTransformFilter::Receive(CMediaSample* in)
{
    // Held through conversion and delivery, so EndOfStream waits for the sample ahead of it and
    // Stop cannot run StopStreaming in the middle.
    CAutoLock lock(&m_csReceive);
    CMediaSample* raw = nullptr;
    // May block until downstream releases a buffer, with m_csReceive held.
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&raw, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    CComPtr<CMediaSample> out;
    out.Attach(raw);
    REFERENCE_TIME start, stop;
    // An input without times leaves the output without them too.
    if (SUCCEEDED(in->GetTime(&start, &stop))) out->SetTime(&start, &stop);
    out->SetSyncPoint(in->IsSyncPoint());
    out->SetDiscontinuity(in->IsDiscontinuity());
    hr = Transform(in, out);
    if (hr == S_FALSE) return S_OK; // nothing to send for this one
    if (FAILED(hr)) return hr;
    return m_pOutput->Deliver(out);
}

HRESULT CTransformFilter::EndOfStream()
{
    CAutoLock lock(&m_csReceive);
    return m_pOutput->IsConnected() ? m_pOutput->DeliverEndOfStream() : S_OK;
}

// Does not take m_csReceive: a Receive blocked downstream holds it, and the flush must get past
// that.
HRESULT CTransformFilter::BeginFlush() { return m_pOutput->IsConnected() ? m_pOutput->DeliverBeginFlush() : S_OK; }

HRESULT CTransformFilter::EndFlush() { return m_pOutput->IsConnected() ? m_pOutput->DeliverEndFlush() : S_OK; }

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate)
{
    return m_pOutput->IsConnected() ? m_pOutput->DeliverNewSegment(tStart, tStop, rate) : S_OK;
}

HRESULT CTransformFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    // A second Stop must not run StopStreaming again.
    if (m_State == State_Stopped) return S_OK;
    // Pins first: that releases a Receive waiting for an output buffer.
    const HRESULT hr = CBaseFilter::Stop();
    // Taking this lock before the pins are stopped would deadlock with a Receive that holds it
    // while waiting for a buffer. Here it waits for a running Receive to return, so StopStreaming
    // finds no Transform in progress.
    CAutoLock receive(&m_csReceive);
    StopStreaming();
    return hr;
}

HRESULT CTransformFilter::Pause()
{
    CAutoLock lock(&m_csFilter);
    // Pausing from Running keeps what StartStreaming set up; it runs only on leaving Stopped, and
    // its failure keeps the base class from pausing.
    if (m_State == State_Stopped) {
        const HRESULT hr = StartStreaming();
        if (FAILED(hr)) return hr;
    }
    return CBaseFilter::Pause();
}
