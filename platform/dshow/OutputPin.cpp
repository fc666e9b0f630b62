/*
 * Joins a sending pin to an input pin and moves samples across. CheckConnect remembers the peer,
 * CompleteConnect settles the shared allocator and Active commits it. GetDeliveryBuffer and
 * Deliver then carry the samples until Inactive decommits and BreakConnect lets go of both
 * allocator and peer.
 */
#include "platform/dshow/OutputPin.h"

CBaseOutputPin::CBaseOutputPin(CBaseFilter* filter, CCritSec* lock, const CString& name)
    : CBasePin(filter, lock, name, PINDIR_OUTPUT)
{
}

CBaseOutputPin::~CBaseOutputPin() = default;

HRESULT CBaseOutputPin::CheckConnect(CBasePin* peer)
{
    HRESULT hr = CBasePin::CheckConnect(peer);
    if (FAILED(hr)) return hr;
    // Samples can go only to a CBaseInputPin. The pointer is kept without taking a reference, so
    // BreakConnect just clears it.
    auto* in = dynamic_cast<CBaseInputPin*>(peer);
    if (!in) return E_NOINTERFACE;
    m_pInputPin = in;
    return S_OK;
}

HRESULT CBaseOutputPin::DecideAllocator(CBaseInputPin* pin, CMemAllocator** pp)
{
    *pp = nullptr;
    ALLOCATOR_PROPERTIES props;
    pin->GetAllocatorRequirements(&props);
    // The smart pointer releases the allocator on each early return; Detach hands that reference
    // to the caller, and Attach in CompleteConnect takes it over without adding one.
    CComPtr<CMemAllocator> alloc;
    HRESULT hr = pin->GetAllocator(&alloc);
    if (FAILED(hr)) return hr;
    hr = DecideBufferSize(alloc, &props);
    if (FAILED(hr)) return hr;
    hr = pin->NotifyAllocator(alloc, FALSE);
    if (FAILED(hr)) return hr;
    *pp = alloc.Detach();
    return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(CBasePin*)
{
    if (!m_pInputPin) return E_UNEXPECTED;
    CMemAllocator* alloc = nullptr;
    const HRESULT hr = DecideAllocator(m_pInputPin, &alloc);
    if (FAILED(hr)) return hr;
    m_pAllocator.Attach(alloc);
    return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    // Wakes a thread waiting in GetBuffer, which letting go of the reference alone would not do.
    if (m_pAllocator) m_pAllocator->Decommit();
    m_pAllocator.Release();
    m_pInputPin = nullptr;
    return S_OK;
}

HRESULT CBaseOutputPin::Active() { return m_pAllocator ? m_pAllocator->Commit() : VFW_E_NO_ALLOCATOR; }

// Without an allocator there is nothing to stop, so this succeeds where Active fails.
HRESULT CBaseOutputPin::Inactive() { return m_pAllocator ? m_pAllocator->Decommit() : S_OK; }

HRESULT CBaseOutputPin::GetDeliveryBuffer(CMediaSample** pp, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags)
{
    if (!m_pAllocator) return VFW_E_NO_ALLOCATOR;
    return m_pAllocator->GetBuffer(pp, start, stop, flags);
}

HRESULT CBaseOutputPin::Deliver(CMediaSample* sample)
{
    if (!m_pInputPin) return VFW_E_NOT_CONNECTED;
    return m_pInputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() { return m_pInputPin ? m_pInputPin->EndOfStream() : VFW_E_NOT_CONNECTED; }
HRESULT CBaseOutputPin::DeliverBeginFlush() { return m_pInputPin ? m_pInputPin->BeginFlush() : VFW_E_NOT_CONNECTED; }
HRESULT CBaseOutputPin::DeliverEndFlush() { return m_pInputPin ? m_pInputPin->EndFlush() : VFW_E_NOT_CONNECTED; }

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate)
{
    CBasePin::NewSegment(tStart, tStop, rate);
    return m_pInputPin ? m_pInputPin->NewSegment(tStart, tStop, rate) : VFW_E_NOT_CONNECTED;
}
