#pragma once
// The sending end. On connection it takes the input pin's allocator and sizes it
// in DecideBufferSize (the derived pin's one duty besides its media types); while
// streaming it fills samples from GetDeliveryBuffer and passes them on with Deliver.
#include "platform/dshow/BasePin.h"
#include "platform/dshow/InputPin.h"

class CBaseOutputPin : public CBasePin {
public:
    CBaseOutputPin(CBaseFilter* filter, CCritSec* lock, const CString& name = "Out");
    ~CBaseOutputPin() override;

    // Asks the allocator for buffers (SetProperties) and checks what it granted.
    virtual HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) = 0;
    virtual HRESULT DecideAllocator(CBaseInputPin* pin, CMemAllocator** pp);

    HRESULT GetDeliveryBuffer(CMediaSample** pp, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);
    HRESULT Deliver(CMediaSample* sample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate);

    HRESULT CheckConnect(CBasePin* peer) override;
    HRESULT CompleteConnect(CBasePin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    CBaseInputPin* InputPin() const { return m_pInputPin; }
    CMemAllocator* Allocator() const { return m_pAllocator; }

protected:
    CBaseInputPin* m_pInputPin = nullptr;
    CComPtr<CMemAllocator> m_pAllocator;
};
