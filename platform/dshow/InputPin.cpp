/*
 * Gates incoming samples and keeps the connection's allocator. Receive and EndOfStream both answer
 * through CheckStreaming, whose flushing flag BeginFlush raises and EndFlush or Inactive lowers.
 * The allocator is made on first request unless NotifyAllocator has set one, and BreakConnect
 * drops it.
 */
#include "platform/dshow/InputPin.h"

#include <new>

#include "platform/dshow/BaseFilter.h"

CBaseInputPin::CBaseInputPin(CBaseFilter* filter, CCritSec* lock, const CString& name)
    : CBasePin(filter, lock, name, PINDIR_INPUT)
{
}

CBaseInputPin::~CBaseInputPin() = default;

HRESULT CBaseInputPin::CheckStreaming()
{
    if (!IsConnected()) return VFW_E_NOT_CONNECTED;
    if (IsStopped()) return VFW_E_WRONG_STATE;
    // S_FALSE is a success code, so a caller testing with FAILED() would miss the flush; compare
    // with S_OK.
    if (m_bFlushing) return S_FALSE;
    return S_OK;
}

HRESULT CBaseInputPin::Receive(CMediaSample* sample)
{
    if (!sample) return E_POINTER;
    return CheckStreaming();
}

HRESULT CBaseInputPin::GetAllocator(CMemAllocator** pp)
{
    if (!pp) return E_POINTER;
    CAutoLock lock(m_pLock);
    if (!m_pAllocator) {
        m_pAllocator = new (std::nothrow) CMemAllocator;
        if (!m_pAllocator) return E_OUTOFMEMORY;
    }
    *pp = m_pAllocator;
    // This reference belongs to the caller, who must release it.
    m_pAllocator->AddRef();
    return S_OK;
}

HRESULT CBaseInputPin::NotifyAllocator(CMemAllocator* alloc, BOOL)
{
    CAutoLock lock(m_pLock);
    m_pAllocator = alloc;
    return S_OK;
}

HRESULT CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

HRESULT CBaseInputPin::EndOfStream() { return CheckStreaming() == S_OK ? S_OK : S_FALSE; }

HRESULT CBaseInputPin::BeginFlush()
{
    m_bFlushing = true;
    return S_OK;
}

HRESULT CBaseInputPin::EndFlush()
{
    m_bFlushing = false;
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    // A flush still open here would otherwise make CheckStreaming refuse samples after the next
    // start.
    m_bFlushing = false;
    // Releases an upstream thread waiting for a buffer.
    if (m_pAllocator) m_pAllocator->Decommit();
    return S_OK;
}

HRESULT CBaseInputPin::BreakConnect()
{
    m_pAllocator.Release();
    return S_OK;
}
