#pragma once
// The receiving end. It owns the connection's allocator (one buffer unless the
// upstream pin asks for more), takes samples in Receive on the upstream streaming
// thread, and gets end of stream and flushes there too. A derived pin overrides
// Receive, calling CheckStreaming (or this base's Receive) first.
#include "platform/dshow/BasePin.h"
#include "platform/dshow/MemAllocator.h"

class CBaseInputPin : public CBasePin {
public:
    CBaseInputPin(CBaseFilter* filter, CCritSec* lock, const CString& name = "In");
    ~CBaseInputPin() override;

    // S_OK when a sample may be taken now: connected, not flushing, filter not stopped.
    virtual HRESULT Receive(CMediaSample* sample);
    HRESULT CheckStreaming();

    HRESULT GetAllocator(CMemAllocator** pp);
    virtual HRESULT NotifyAllocator(CMemAllocator* alloc, BOOL readOnly);
    // What the pin needs of the allocator; E_NOTIMPL: the upstream pin decides.
    virtual HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props);
    CMemAllocator* Allocator() const { return m_pAllocator; }

    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT Inactive() override;
    HRESULT BreakConnect() override;
    BOOL IsFlushing() const { return m_bFlushing ? TRUE : FALSE; }

protected:
    CComPtr<CMemAllocator> m_pAllocator;
    std::atomic<bool> m_bFlushing{false};
};
